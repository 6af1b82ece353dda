/*
 * Tests the file helpers against a real folder: ReadWholeFile returns a file's bytes or a reason,
 * and refuses anything that is not a plain file or is over a size limit; WriteFileSafely replaces
 * a file by way of a scratch file beside it, keeping the mode, the owner and any link in front of
 * it; IsSameFile compares two spellings of a path. Each test gets a fresh TempFolder from the
 * fixture and builds the files, pipes, sockets, links or folders it needs there. It checks both
 * the exact reason texts and what is left on disk, using helpers that read a file back, read its
 * mode bits or list a folder's names.
 */
#include "base/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <vector>

#include "support/temp_folder.h"

namespace zephyra {
namespace {

namespace fs = std::filesystem;

// Copies the bytes one to one, zero bytes included, so that a result can be compared with expected
// text.
std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Reads the file back in binary mode with the standard library rather than the code under test. A
// file that cannot be opened gives an empty string.
std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// lstat describes a link itself, not its target. Masking with 07777 keeps the permission, setuid,
// setgid and sticky bits and drops the file type. If lstat fails, that is recorded as a test
// failure and the zeroed struct yields 0.
mode_t Permissions(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The names in a folder, to see that no scratch file stays behind.
std::vector<std::string> Names(const fs::path& folder) {
  // Sorting makes the comparison independent of the order in which the directory iterator returns
  // entries.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Sets the process's umask for the life of the object.
class ScopedUmask {
 public:
  // umask returns the previous mask, which the destructor puts back. Copying is deleted so that
  // the old mask is restored exactly once.
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t old_;
};

class FileIoTest : public ::testing::Test {
 protected:
  fs::path At(const std::string& name) const { return folder_.path() / name; }
  testing_support::TempFolder folder_{"file-io"};
};

TEST_F(FileIoTest, ReadsAPlainFileExactly) {
  // Every byte value, line ends of both kinds and more than any read chunk.
  std::string content;
  // The loop stops once the content reaches 200000 bytes. i % 256 cycles through every byte value,
  // and each index divisible by 97 (0, 97, 194, ...) adds a CR LF pair.
  for (int i = 0; content.size() < 200000; ++i) {
    content.push_back(static_cast<char>(i % 256));
    if (i % 97 == 0) content += "\r\n";
  }
  folder_.Write("data.bin", content);
  folder_.Write("empty", "");

  const auto bytes = ReadWholeFile(At("data.bin").string());
  ASSERT_TRUE(bytes) << bytes.reason();
  EXPECT_EQ(bytes->size(), content.size());
  // EXPECT_TRUE on the comparison keeps a mismatch from printing two 200000-byte strings.
  EXPECT_TRUE(AsText(*bytes) == content) << "the bytes differ";

  const auto empty = ReadWholeFile(At("empty").string());
  ASSERT_TRUE(empty) << empty.reason();
  EXPECT_TRUE(empty->empty());
}

TEST_F(FileIoTest, SizeLimitHoldsToTheByte) {
  folder_.Write("ten", "0123456789");
  // The limit is inclusive: a 10-byte file is read with limit 10 and refused with limit 9.
  const auto at_limit = ReadWholeFile(At("ten").string(), 10);
  ASSERT_TRUE(at_limit) << at_limit.reason();
  EXPECT_EQ(AsText(*at_limit), "0123456789");
  const auto over = ReadWholeFile(At("ten").string(), 9);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.reason(), "is larger than 9 bytes, the most this program reads");
}

TEST_F(FileIoTest, FilesThatDoNotKnowTheirSizeAreReadToTheEnd) {
  // Files under /proc say they are empty; their content comes only by reading.
  const auto maps = ReadWholeFile("/proc/self/maps");
  ASSERT_TRUE(maps) << maps.reason();
  // Reading until end of file, not trusting the reported size, is what makes the content longer
  // than 100 bytes and end in a line break.
  ASSERT_GT(maps->size(), 100u);
  EXPECT_EQ(maps->back(), '\n');
  // With a limit of 16, the refusal can only come while reading, since the reported size is zero.
  const auto limited = ReadWholeFile("/proc/self/maps", 16);
  ASSERT_FALSE(limited);
  EXPECT_EQ(limited.reason(), "is larger than 16 bytes, the most this program reads");
}

TEST_F(FileIoTest, RefusesWhatIsNoPlainFileBeforeReadingIt) {
  ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
  fs::create_directory(At("folder"));
  folder_.Write("file", "x");
  // A sparse file takes no room on disk.
  folder_.Write("huge", "");
  // One byte over kMaxInputFileSize, so the default limit applies. The "huge" case expects exactly
  // that limit in its reason.
  fs::resize_file(At("huge"), kMaxInputFileSize + 1);

  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"pipe", "is a pipe, not a plain file"},
      {"folder", "is a directory"},
      {"missing", "no such file"},
      {"file/below", "no such file"},
      {"huge", "is larger than 256 MB (268435456 bytes), the most this program reads"},
  };
  // Each case runs on its own thread, so a read that waits on the fifo cannot hang the whole test.
  for (const Case& c : cases) {
    // A read that blocked on the pipe (it has no writer) is freed by opening
    // the pipe for writing, so that the test can report it.
    auto read = std::async(std::launch::async, [path = At(c.name).string()] {
      const auto bytes = ReadWholeFile(path);
      return bytes ? std::string("(read)") : bytes.reason();
    });
    // After 20 seconds the case is marked failed. O_NONBLOCK keeps the writer's own open from
    // waiting, and that open fails when no reader is there, hence the check before close. The
    // descriptor is closed at once, so the reader then reaches end of file and read.get() returns.
    if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << c.name << ": the read blocked";
      const int writer = ::open(At(c.name).c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    EXPECT_EQ(read.get(), c.reason) << c.name;
  }
  // The length 5 keeps the embedded zero byte inside the std::string; a C string would end at it.
  EXPECT_EQ(ReadWholeFile(std::string("fi\0le", 5)).reason(), "the file name holds a zero byte");
}

TEST_F(FileIoTest, WritesANewFileWithTheUsualPermissions) {
  // 0666 & ~027 gives 0640, the mode expected for a file that did not exist before.
  const ScopedUmask mask(027);
  // The content holds a zero byte and a CR LF pair, to show that the bytes are written unchanged.
  ASSERT_TRUE(WriteFileSafely(At("new.txt").string(), std::string("a\0b\r\n", 5)));
  EXPECT_EQ(FileText(At("new.txt")), std::string("a\0b\r\n", 5));
  EXPECT_EQ(Permissions(At("new.txt")), 0640u) << "0666 less the umask";
  // Only the target name may remain, so the scratch file must have been renamed over it or
  // removed.
  EXPECT_EQ(Names(folder_.path()), std::vector<std::string>{"new.txt"}) << "no scratch file stays";

  ASSERT_TRUE(WriteFileSafely(At("empty").string(), ""));
  EXPECT_EQ(fs::file_size(At("empty")), 0u);
}

TEST_F(FileIoTest, ReplacesAFileAndKeepsItsPermissions) {
  folder_.Write("settings.ini", std::string(5000, 'o'));
  fs::permissions(At("settings.ini"), fs::perms(0604));
  ASSERT_TRUE(WriteFileSafely(At("settings.ini").string(), "new"));
  EXPECT_EQ(FileText(At("settings.ini")), "new") << "a longer old file leaves nothing behind";
  EXPECT_EQ(Permissions(At("settings.ini")), 0604u);
  EXPECT_EQ(Names(folder_.path()), std::vector<std::string>{"settings.ini"});

  // Only root can chown a file to another user, so the ownership check runs only then.
  if (::geteuid() == 0) {
    // Written by root, another user's file stays theirs.
    ASSERT_EQ(::chown(At("settings.ini").c_str(), 65534, 65534), 0);
    ASSERT_TRUE(WriteFileSafely(At("settings.ini").string(), "root"));
    struct stat info {};
    ASSERT_EQ(::stat(At("settings.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
  }
}

TEST_F(FileIoTest, WritesThroughALinkAndFindsNamesWithoutRegardToCase) {
  fs::create_directory(At("Real"));
  folder_.Write("Real/Target.txt", "old");
  fs::permissions(At("Real/Target.txt"), fs::perms(0600));
  fs::create_symlink(At("Real/Target.txt"), At("link"));

  // Writing through the link must change the target, not the link, and keep the target's 0600
  // mode. Listing Real shows that no scratch file was left next to the target.
  ASSERT_TRUE(WriteFileSafely(At("link").string(), "through"));
  EXPECT_TRUE(fs::is_symlink(At("link"))) << "the link stays a link";
  EXPECT_EQ(FileText(At("Real/Target.txt")), "through");
  EXPECT_EQ(Permissions(At("Real/Target.txt")), 0600u);
  EXPECT_EQ(Names(At("Real")), std::vector<std::string>{"Target.txt"});

  // Every component after the temporary folder is spelled with backslashes and in other case. The
  // existing Target.txt is rewritten, and no file with the written spelling appears in Real.
  ASSERT_TRUE(WriteFileSafely(folder_.path().string() + "\\REAL\\target.TXT", "case"));
  EXPECT_EQ(FileText(At("Real/Target.txt")), "case");
  EXPECT_EQ(Names(At("Real")), std::vector<std::string>{"Target.txt"});

  // The link points at a file that does not exist. The write is refused and the link stays a link
  // rather than being replaced by a plain file.
  fs::create_symlink(At("Real/gone.txt"), At("dangling"));
  const Status dangling = WriteFileSafely(At("dangling").string(), "x");
  ASSERT_FALSE(dangling);
  EXPECT_EQ(dangling.reason(), "is a link to a file that cannot be reached: No such file or directory");
  EXPECT_TRUE(fs::is_symlink(At("dangling")));
}

TEST_F(FileIoTest, RefusesToReplaceWhatIsNoPlainFile) {
  ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
  fs::create_directory(At("folder"));
  // A Unix socket file is made by binding a socket to a path. Closing the socket leaves that file
  // on disk.
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = At("socket").string();
  // The {} initializer zeroes sun_path, and the size check leaves room for the terminating zero
  // after the copied path.
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(listener);
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {At("pipe").string(), "is a pipe, not a plain file"},
      {At("folder").string(), "is a directory"},
      {At("folder").string() + "/", "names a folder, not a file"},
      {socket_path, "is a socket, not a plain file"},
      {At("no-folder/file").string(), "cannot make a scratch file beside it: No such file or directory"},
  };
  for (const Case& c : cases) {
    const Status written = WriteFileSafely(c.path, "x");
    ASSERT_FALSE(written) << c.path;
    EXPECT_EQ(written.reason(), c.reason) << c.path;
  }
  EXPECT_TRUE(fs::is_fifo(At("pipe")));
  EXPECT_TRUE(fs::is_socket(At("socket")));
  // Only the three prepared entries remain: nothing was replaced and no scratch file was left.
  EXPECT_EQ(Names(folder_.path()), (std::vector<std::string>{"folder", "pipe", "socket"}));
}

TEST_F(FileIoTest, AFolderThatCannotBeWrittenLeavesTheOldFile) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "runs as root, which may write into a folder without write permission";
  }
  fs::create_directory(At("locked"));
  folder_.Write("locked/file.txt", "old");
  // 0555 takes write permission from the folder while the file itself stays writable. The refusal
  // therefore shows that the write needs a new file beside the old one.
  fs::permissions(At("locked"), fs::perms(0555));
  const Status written = WriteFileSafely(At("locked/file.txt").string(), "new");
  // The mode is restored before any ASSERT, so that a failing assertion cannot leave a folder that
  // TempFolder is unable to remove.
  fs::permissions(At("locked"), fs::perms(0755));  // so that the folder can be removed
  ASSERT_FALSE(written);
  EXPECT_EQ(written.reason(), "cannot make a scratch file beside it: Permission denied");
  EXPECT_EQ(FileText(At("locked/file.txt")), "old");
  EXPECT_EQ(Names(At("locked")), std::vector<std::string>{"file.txt"});
}

TEST_F(FileIoTest, SameFileThroughLinksAndSpellings) {
  fs::create_directories(At("Phones/Sub"));
  folder_.Write("Phones/Sub/nokia.qwp", "x");
  folder_.Write("Phones/other.qwp", "x");
  fs::create_symlink(At("Phones/Sub/nokia.qwp"), At("link.qwp"));
  const std::string file = At("Phones/Sub/nokia.qwp").string();
  const std::string root = folder_.path().string();

  EXPECT_TRUE(IsSameFile(file, file));
  EXPECT_TRUE(IsSameFile(At("link.qwp").string(), file)) << "through a link";
  EXPECT_TRUE(IsSameFile(root + "\\PHONES\\sub\\NOKIA.QWP", file)) << "Windows spelling, other case";
  EXPECT_TRUE(IsSameFile(root + "/Phones/./Sub/../Sub//nokia.qwp", file)) << "dots and repeated slashes";
  EXPECT_FALSE(IsSameFile(At("Phones/other.qwp").string(), file));
  // Even identical spellings of a missing file compare unequal, because the comparison needs an
  // existing file on both sides.
  EXPECT_FALSE(IsSameFile(At("Phones/missing.qwp").string(), At("Phones/missing.qwp").string()))
      << "a missing file is the same as nothing";
}

}  // namespace
}  // namespace zephyra
