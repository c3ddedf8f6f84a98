// Standard input on Windows, a console or a pipe. A pipe says how many bytes
// it holds; a console only how many key and other events are queued, so a
// read may then wait until the line is ended with Enter.

#include "platform/input_source.h"

#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

namespace {

int inputDescriptor = 0;
// Set up at the first poll.
bool pollSetUp = false;
HANDLE inputHandle = INVALID_HANDLE_VALUE;
bool inputIsPipe = false;

HANDLE SourceHandle() {
  if (inputDescriptor == 0) return GetStdHandle(STD_INPUT_HANDLE);
  return reinterpret_cast<HANDLE>(_get_osfhandle(inputDescriptor));
}

void SetUpPoll() {
  inputHandle = SourceHandle();
  DWORD mode = 0;
  inputIsPipe = !GetConsoleMode(inputHandle, &mode);
  if (!inputIsPipe) {
    // Window and mouse events are no input: they must not count as pending.
    SetConsoleMode(inputHandle, mode & ~static_cast<DWORD>(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
    FlushConsoleInputBuffer(inputHandle);
  }
  pollSetUp = true;
}

}  // namespace

InputReady PollInputSource() {
  if (!pollSetUp) SetUpPoll();
  if (inputIsPipe) {
    DWORD available = 0;
    // A failing peek (the writer has closed the pipe, or the input is a file)
    // is answered by the read at once.
    if (!PeekNamedPipe(inputHandle, nullptr, 0, nullptr, &available, nullptr)) return InputReady::Readable;
    return available > 0 ? InputReady::Readable : InputReady::Nothing;
  }
  DWORD events = 0;
  if (!GetNumberOfConsoleInputEvents(inputHandle, &events)) return InputReady::Nothing;
  return events > 1 ? InputReady::Typing : InputReady::Nothing;
}

std::size_t ReadInputSource(char* destination, std::size_t room) {
  // A console refuses a read larger than its small shared heap; a pipe does
  // not mind smaller reads.
  constexpr std::size_t LargestRead = 16 * 1024;
  DWORD count = 0;
  DWORD request = static_cast<DWORD>(room < LargestRead ? room : LargestRead);
  if (!ReadFile(SourceHandle(), destination, request, &count, nullptr)) return 0;
  return count;
}

void SelectInputSource(int descriptor) {
  inputDescriptor = descriptor;
  pollSetUp = false;
}
