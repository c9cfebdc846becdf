/*
 * Reads, replaces and appends to files through descriptors that are checked to be regular files
 * after opening. A replacement goes to a temporary in the target's folder, is synced, and is then
 * renamed over the target, while an append may first move a full file aside. Failures travel back
 * as a false or empty result plus a reason string. Nothing here writes to the log, and appending
 * must stay that way: the log calls it while holding its own mutex.
 */
#include "platform/core/kept_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace bf {
namespace {

// Returns false in every case, so a caller can store the reason and leave in one statement. A null
// `error` drops the reason.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Reads errno, so it has to run before any cleanup call such as close or unlink that could
// overwrite the value.
std::string ErrnoText(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// O_NOFOLLOW refuses a link with ELOOP, O_NONBLOCK keeps a FIFO without a writer (or, for
// writing, without a reader) from holding the game; the type is checked on the open file.
int OpenKept(const std::string& path, int flags, std::string* error) {
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == ELOOP) {
      Fail(error, "it is a symbolic link, which the game does not follow");
    } else if (errno == ENXIO) {
      Fail(error, "it is not a regular file");
    } else {
      Fail(error, ErrnoText("open"));
    }
    return -1;
  }
  // Asks the open descriptor, not the path, so the answer is about the very file that will be read
  // or written, even if the path is changed meanwhile.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    Fail(error, "it is not a regular file");
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, std::string_view text, std::string* error) {
  std::size_t written = 0;
  // One write may take only part of the text: if 4 of 10 bytes go out, the next round starts at
  // offset 4 with 6 left. Empty text skips the loop and succeeds.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(error, ErrnoText("write"));
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

std::filesystem::path FolderOf(const std::string& path) {
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  // A bare file name has no parent part; "." keeps the result usable as a folder to open.
  return dir.empty() ? "." : dir;
}

}  // namespace

KeptFile::Kind KeptFile::Check(const std::string& path) {
  struct stat info {};
  // Only ENOENT counts as missing. Other errors, such as a folder that may not be searched, give
  // Other, which makes the writers refuse instead of taking the path for free.
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? Kind::Missing : Kind::Other;
  return S_ISREG(info.st_mode) ? Kind::Regular : Kind::Other;
}

std::optional<std::string> KeptFile::Read(const std::string& path, std::size_t maxBytes,
                                          std::string* error) {
  const int fd = OpenKept(path, O_RDONLY, error);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // Refuses a large file before reading any of it. If fstat fails, the cap inside the loop still
  // holds; a file of exactly `maxBytes` is accepted.
  if (::fstat(fd, &info) == 0 && static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    ::close(fd);
    Fail(error, "it is " + std::to_string(info.st_size) + " bytes, larger than " +
                    std::to_string(maxBytes));
    return std::nullopt;
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(error, ErrnoText("read"));
      ::close(fd);
      return std::nullopt;
    }
    // The size was checked, but a file can grow while it is read.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      Fail(error, "it is larger than " + std::to_string(maxBytes) + " bytes");
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

namespace {

// The temporary a save writes beside `path` before renaming it over.
std::string TemporaryFor(const std::string& path) {
  // Appended piece by piece: GCC 12 warns falsely about "." + name + ".tmp".
  std::string name = ".";
  name += std::filesystem::path(path).filename().string();
  name += ".tmp";
  name += std::to_string(::getpid());
  // For "data/a.txt" and process 42 this gives "data/.a.txt.tmp42". Sharing the folder keeps the
  // rename within one file system, and the process number keeps two running games off each other's
  // temporary.
  return (FolderOf(path) / name).string();
}

}  // namespace

bool KeptFile::CanReplace(const std::string& path, std::string* error) {
  if (Check(path) == Kind::Other) return Fail(error, "it is not a regular file");
  const std::string temp = TemporaryFor(path);
  // O_EXCL fails if the name already exists, so the unlink below removes only a file this call
  // created.
  const int fd = OpenKept(temp, O_WRONLY | O_CREAT | O_EXCL, error);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(temp.c_str());
  return true;
}

bool KeptFile::Replace(const std::string& path, std::string_view contents, std::string* error) {
  if (Check(path) == Kind::Other) return Fail(error, "it is not a regular file; left as it is");
  const std::filesystem::path dir = FolderOf(path);
  const std::string temp = TemporaryFor(path);
  // O_TRUNC empties a leftover temporary of the same name, so no old bytes can trail shorter new
  // contents.
  const int fd = OpenKept(temp, O_WRONLY | O_CREAT | O_TRUNC, error);
  if (fd < 0) return false;
  if (!WriteAll(fd, contents, error)) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  // Has to come before the rename; otherwise a crash could leave the final name pointing at
  // contents that never reached the disk.
  if (::fdatasync(fd) != 0) {
    Fail(error, ErrnoText("fdatasync"));
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  // Some file systems report a write error only on close, so the old file is not replaced until
  // this succeeds.
  if (::close(fd) != 0) {
    Fail(error, ErrnoText("close"));
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    Fail(error, ErrnoText("rename"));
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is durable only once the folder itself is synced.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  // Runs last, so the hook finds the new contents under the final name.
  if (afterFileWritten) afterFileWritten();
  return true;
}

bool KeptFile::Append(const std::string& path, std::string_view text, std::size_t maxBytes,
                      const std::string& rotated, std::string* error) {
  int fd = OpenKept(path, O_WRONLY | O_APPEND | O_CREAT, error);
  if (fd < 0) return false;
  struct stat info {};
  // With a cap of 100 and 90 bytes on disk, 10 more bytes still fit, while 20 would make 110 and
  // move the file first. An empty file is never moved, so a text longer than the cap is still
  // written whole.
  if (::fstat(fd, &info) == 0 && info.st_size > 0 &&
      static_cast<std::uint64_t>(info.st_size) + text.size() > maxBytes) {
    ::close(fd);
    // rename would silently replace a link standing at `rotated`, so that is ruled out first.
    if (Check(rotated) == Kind::Other) {
      return Fail(error, "cannot rotate: " + rotated + " is not a regular file");
    }
    if (::rename(path.c_str(), rotated.c_str()) != 0) {
      return Fail(error, ErrnoText("cannot rotate"));
    }
    // The old path is vacant after the rename, so O_CREAT starts a new file there.
    fd = OpenKept(path, O_WRONLY | O_APPEND | O_CREAT, error);
    if (fd < 0) return false;
  }
  const bool ok = WriteAll(fd, text, error);
  // After a failed write `error` already holds the cause, and a close error must not overwrite it.
  if (::close(fd) != 0 && ok) return Fail(error, ErrnoText("close"));
  return ok;
}

std::string KeptFile::FreeName(const std::string& stem, const std::string& extension) {
  std::string name = stem + extension;
  // Anything but Missing counts as taken, links and folders included. With "a.png" and "a-2.png"
  // present, the result is "a-3.png".
  for (int n = 2; Check(name) != Kind::Missing && n < 1000; ++n) {
    name = stem + "-" + std::to_string(n) + extension;
  }
  return name;
}

}  // namespace bf
