// Line input on POSIX systems: poll(2) tells whether bytes are waiting, and
// the bytes read stay in a buffer of our own until a whole line has arrived.

#include "platform/input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int inputDescriptor = 0;
// Bytes read but not yet handed out; they always start at a line's beginning.
char pending[CommandLineCapacity];
std::size_t pendingCount = 0;
bool endOfInput = false;
// Inside a refused line: everything up to its line feed is dropped.
bool discarding = false;

const char* FirstLineFeed() { return static_cast<const char*>(std::memchr(pending, '\n', pendingCount)); }

void Consume(std::size_t count) {
  std::memmove(pending, pending + count, pendingCount - count);
  pendingCount -= count;
}

void DropRefusedRest() {
  const char* lineFeed = FirstLineFeed();
  if (lineFeed == nullptr) {
    pendingCount = 0;
    return;
  }
  Consume(static_cast<std::size_t>(lineFeed - pending) + 1);
  discarding = false;
}

// A full buffer holds either a whole line or the start of a line too long to
// accept; both are for ReadCommandLine to settle.
bool LineOrEndWaiting() { return endOfInput || pendingCount == sizeof pending || FirstLineFeed() != nullptr; }

// Reads what the descriptor holds; with `wait`, blocks until something
// arrives. False when nothing was read.
bool FillPending(bool wait) {
  if (endOfInput || pendingCount == sizeof pending) return false;
  if (!wait) {
    pollfd request{inputDescriptor, POLLIN, 0};
    if (poll(&request, 1, 0) <= 0) return false;
  }
  ssize_t count;
  do {
    count = read(inputDescriptor, pending + pendingCount, sizeof pending - pendingCount);
  } while (count < 0 && errno == EINTR);
  if (count <= 0) {  // closed by the writer, or unreadable: nothing more will come
    endOfInput = true;
    return false;
  }
  pendingCount += static_cast<std::size_t>(count);
  if (discarding) DropRefusedRest();
  return true;
}

}  // namespace

bool InputPending() {
  while (!LineOrEndWaiting() && FillPending(false)) {
  }
  return LineOrEndWaiting();
}

bool ReadCommandLine(char* buffer, std::size_t capacity) {
  buffer[0] = '\0';
  for (;;) {
    if (const char* lineFeed = FirstLineFeed()) {
      std::size_t length = static_cast<std::size_t>(lineFeed - pending);
      bool fits = length < capacity;
      if (fits) {
        std::memcpy(buffer, pending, length);
        buffer[length > 0 && buffer[length - 1] == '\r' ? length - 1 : length] = '\0';
      }
      Consume(length + 1);
      return fits;
    }
    if (pendingCount >= capacity) {
      pendingCount = 0;
      discarding = true;
      return false;
    }
    if (endOfInput) {  // a last line without its line feed, else nothing
      std::memcpy(buffer, pending, pendingCount);
      buffer[pendingCount] = '\0';
      pendingCount = 0;
      return true;
    }
    FillPending(true);
  }
}

void SetInputDescriptor(int descriptor) {
  inputDescriptor = descriptor;
  pendingCount = 0;
  endOfInput = false;
  discarding = false;
}
