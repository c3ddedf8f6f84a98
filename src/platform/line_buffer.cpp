// Line input for every operating system: the bytes read stay in a buffer of
// our own until a whole line has arrived. The system only answers whether a
// read would block and does the read (input_source.h).

#include "platform/input.h"

#include <cstring>

#include "platform/input_source.h"

namespace {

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

// Reads what the source holds, blocking until something arrives.
void FillPending() {
  if (endOfInput || pendingCount == sizeof pending) return;
  std::size_t count = ReadInputSource(pending + pendingCount, sizeof pending - pendingCount);
  if (count == 0) {  // closed by the writer, or unreadable: nothing more will come
    endOfInput = true;
    return;
  }
  pendingCount += count;
  if (discarding) DropRefusedRest();
}

}  // namespace

bool InputPending() {
  while (!LineOrEndWaiting()) {
    if (PollInputSource() == InputReady::Nothing) return false;
    FillPending();
  }
  return true;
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
    FillPending();
  }
}

bool InputExhausted() { return endOfInput && pendingCount == 0; }

void SetInputDescriptor(int descriptor) {
  SelectInputSource(descriptor);
  pendingCount = 0;
  endOfInput = false;
  discarding = false;
}
