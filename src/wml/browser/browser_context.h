// The per-card browser object: one is made for every card a phone enters
// (forward, backward or on a timer) and replaced when the card is left. Every
// display engine derives from it. It runs the navigation all handsets share:
// intrinsic events, tasks, do records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "wml/binary/deck_node.h"
#include "wml/browser/next_engine.h"

namespace zephyra {
namespace engines {
class PaintSurface;  // the drawing interface of the display engines
}
}

namespace zephyra::images {
struct MonoBitmap;
}

namespace zephyra::wml {

class DeckDocument;

enum class EntryKind : std::uint8_t {
  kHandled = 1,   // the entry event has run
  kBackward = 2,  // entered by going back
  kForward = 3,   // entered going forward
  kTimer = 4,     // the card's timer expired
};

// The display window as far as the browser needs it: the card timer.
class TimerHost {
 public:
  virtual ~TimerHost() = default;
  virtual bool WindowExists() const = 0;
  virtual void StartTimer(int id, int interval_ms) = 0;
  virtual void KillTimer(int id) = 0;
};

struct DisplayPoint {
  int x = 0;
  int y = 0;
};

// A softkey or menu entry made from a `do` element.
struct DoRecord {
  const DeckNode* node = nullptr;  // the `do` whose task runs; none when disabled
  std::string label;
  std::string name;
  bool back = false;  // the task is `prev` and there is a card to go back to
  int origin = 0;     // 1 from the template, 0 from the card
  int engine_data = -2;
};

// Style flags of the element path.
namespace style {
inline constexpr unsigned kLink = 0x0001;
inline constexpr unsigned kInput = 0x0002;
inline constexpr unsigned kItalic = 0x0004;
inline constexpr unsigned kBold = 0x0008;
inline constexpr unsigned kUnderline = 0x0010;
inline constexpr unsigned kBig = 0x0020;
inline constexpr unsigned kSmall = 0x0040;
inline constexpr unsigned kImage = 0x0080;
inline constexpr unsigned kAlignMarkerA = 0x0100;
inline constexpr unsigned kAlignMarkerB = 0x0200;
inline constexpr unsigned kSelect = 0x0400;
inline constexpr unsigned kDo = 0x2000;
}  // namespace style

// Path markers the layout writes for paragraph alignment.
inline constexpr std::uint8_t kPathMarkerA = 0x40;
inline constexpr std::uint8_t kPathMarkerB = 0x41;

class BrowserContext {
 public:
  // Identifier of the window timer of a card's `timer` element.
  static constexpr int kCardTimerId = 765;
  // Entries of the element path.
  static constexpr std::size_t kPathSize = 512;
  // Background colour 0x00BBGGRR: red 181, green 255, blue 239.
  static constexpr std::uint32_t kDefaultBackground = 0x00EFFFB5;

  BrowserContext(DeckDocument& owner, const DeckNode& card, EntryKind entry);
  BrowserContext(const BrowserContext&) = delete;
  BrowserContext& operator=(const BrowserContext&) = delete;
  // Kills the card timer when one runs and the display window still exists.
  virtual ~BrowserContext();

  // Engines forget their view state; nothing here.
  virtual void Refresh() {}
  // The `label` with variables expanded, "OK" when that is empty.
  virtual std::string GetDoLabel(const DeckNode& do_node);
  virtual NextEngine HandleEvent(std::string_view event);
  // Runs the card's pending intrinsic event once (see the .cpp for the rule).
  virtual NextEngine FireEntryEvent();
  virtual NextEngine HandleClick(DisplayPoint point);
  virtual bool HandleSetCursor(DisplayPoint point);
  virtual void Paint(engines::PaintSurface& surface);

  // The attribute's value with variables expanded; empty when absent.
  std::string AttributeText(const DeckNode& node, AttributeCode code);
  NextEngine GoToLocation(std::string_view url, std::string_view post_text, bool is_get);
  // The base location of the card's deck (from where it was loaded); none
  // when the deck has none. Relative URLs of the card resolve against it.
  std::optional<std::string_view> DeckBase() const;
  // Runs the task below a `do`, `onevent` or `anchor` node.
  NextEngine ExecuteTask(const DeckNode& node);
  void RegisterDo(const DeckNode& do_node, int origin);
  void RegisterTemplateDos();
  std::string OptionText(const DeckNode& option);
  unsigned PathStyle() const;
  // A WBMP picture through the document's image cache, or none.
  const images::MonoBitmap* GetImage(std::string_view url);
  // -1 while busy, else the timer identifier.
  int ActiveTimerId() const { return busy_ ? -1 : timer_id_; }
  // True when `value` is the whole list or one of its ";"-separated items.
  static bool ValueInList(std::string_view list, std::string_view value);

  // The card timer, started on the display once the display is known.
  void AttachDisplay(TimerHost* display) { display_ = display; }
  void StartCardTimer(int tenths_of_second);
  void StopCardTimer();

  DeckDocument& owner() const { return owner_; }
  const DeckNode& card() const { return card_; }
  EntryKind entry_kind() const { return entry_; }
  void set_entry_kind(EntryKind entry) { entry_ = entry; }
  int timer_id() const { return timer_id_; }
  bool busy() const { return busy_; }
  bool new_card() const { return new_card_; }
  void set_new_card(bool value) { new_card_ = value; }
  std::uint32_t background() const { return background_; }
  void set_background(std::uint32_t colour) { background_ = colour; }
  const std::vector<DoRecord>& do_records() const { return do_records_; }
  std::vector<DoRecord>& do_records() { return do_records_; }

  // The element path of the layout: entry d is the code (or marker) of the
  // open element at depth d below the card.
  void SetPathEntry(std::size_t index, std::uint8_t code);
  void SetPathLast(int index) { path_last_ = index; }
  int path_last() const { return path_last_; }

 private:
  // The first intrinsic-event source (attribute, then `onevent`) of `holder` for `event`.
  std::optional<NextEngine> RunIntrinsicEvent(const DeckNode& holder, AttributeCode attribute,
                                              std::string_view event);
  // The record named `name` (not empty), or none; the index must know the
  // list's size.
  DoRecord* FindDoRecord(const std::string& name);
  void IndexDoRecords();

  DeckDocument& owner_;
  const DeckNode& card_;
  EntryKind entry_;
  int timer_id_ = -1;
  TimerHost* display_ = nullptr;
  std::uint32_t background_ = kDefaultBackground;
  bool new_card_ = true;
  bool busy_ = false;
  std::vector<std::uint8_t> path_;
  int path_last_ = -1;
  std::vector<DoRecord> do_records_;
  // Where each named record stands, so that a card with many named `do`
  // elements registers them in linear time. Engines change the list
  // themselves (they clear it and put their own entry at its head); the
  // index is made again when the list no longer has the size it knew.
  std::unordered_map<std::string, std::size_t> do_index_;
  std::size_t do_indexed_size_ = 0;
};

}  // namespace zephyra::wml
