// The state of one running function: where it is, its open blocks with the
// loops among them, its local frame, its argument bindings and the object
// it runs for. Only the engine's own files see it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "script/script_classes.h"
#include "script/script_engine.h"

namespace zephyra::script {

// What the next `{` opens, as the block statement before it decided.
enum class BlockKind : unsigned char { kPlain, kIfChain, kWhile };

// Where an if/elseif/else chain stands after a block closed.
enum class ChainState : unsigned char {
  kNone,     // the statement before was no block of a chain
  kPending,  // the chain's blocks so far were passed over: elseif tries, else runs
  kDone,     // a block of the chain ran: the rest of the chain is passed over
};

struct OpenBlock {
  BlockKind kind = BlockKind::kPlain;
  std::size_t open_index = 0;   // the '{'
  std::size_t while_index = 0;  // kWhile: the `while` statement
};

struct ScriptEngine::Activation {
  ScriptModule* module = nullptr;
  const ScriptFunction* function = nullptr;
  Activation* caller = nullptr;
  std::size_t next = 0;  // the statement to run next
  std::vector<OpenBlock> blocks;
  // Set by a block statement for the `{` after it.
  BlockKind next_kind = BlockKind::kPlain;
  bool skip_next_block = false;
  ChainState chain_after_skip = ChainState::kNone;
  ChainState chain = ChainState::kNone;
  bool returned = false;
  std::unique_ptr<VariableList> locals;
  ArgumentBindings bindings;
  std::shared_ptr<ScriptClassObject> object;
};

}  // namespace zephyra::script
