// Standard input on Windows. No look at the handle itself tells reliably
// whether a read would block: a console only counts key and other events, and
// a pipe may refuse to be peeked (Wine's pipes from POSIX front ends do),
// which cannot be told apart from a pipe whose writer has gone. So a thread of
// our own blocks in ReadFile, whatever the handle is, and keeps what it reads
// in a buffer; the engine only ever looks at that buffer, which never blocks.
// Win32 threads and locks, because some MinGW thread models have no
// std::thread.

#include "platform/input_source.h"

#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include <cstring>

namespace {

// A console refuses a read larger than its small shared heap; a pipe does not
// mind smaller reads.
constexpr DWORD LargestRead = 16 * 1024;
// Bytes read ahead and not yet taken; the thread waits when they fill it, as
// a writer waits on a full pipe.
constexpr std::size_t ReadAheadCapacity = 4 * LargestRead;

// One input handle and the thread that reads it. It lives as long as its
// thread does, so that a source selected again finds its bytes still there.
struct Reader {
  HANDLE handle = INVALID_HANDLE_VALUE;
  HANDLE thread = nullptr;  // null: no thread could be started, reads block
  Reader* next = nullptr;

  CRITICAL_SECTION lock;
  // Under the lock:
  char buffer[ReadAheadCapacity];
  std::size_t count = 0;
  bool finished = false;  // the end of input, or a failed read: nothing more comes
  // Set while bytes or the end are waiting (manual reset; reset under the lock).
  HANDLE bytesWaiting = nullptr;
  // Set when the engine has taken bytes (manual reset; reset under the lock).
  HANDLE roomMade = nullptr;

  // The thread's own.
  char chunk[LargestRead];
};

Reader* readers = nullptr;
Reader* current = nullptr;
int inputDescriptor = 0;

HANDLE SourceHandle() {
  if (inputDescriptor == 0) return GetStdHandle(STD_INPUT_HANDLE);
  return reinterpret_cast<HANDLE>(_get_osfhandle(inputDescriptor));
}

// Reads at most one chunk straight from the handle, blocking; 0 at the end of
// input or on an error.
DWORD ReadHandle(HANDLE handle, char* destination, DWORD room) {
  DWORD count = 0;
  if (ReadFile(handle, destination, room, &count, nullptr)) return count;
  // A message pipe hands out the first part of a longer message this way.
  return GetLastError() == ERROR_MORE_DATA ? count : 0;
}

DWORD WINAPI ReadAhead(void* argument) {
  Reader& reader = *static_cast<Reader*>(argument);
  for (;;) {
    DWORD count = ReadHandle(reader.handle, reader.chunk, LargestRead);
    EnterCriticalSection(&reader.lock);
    while (ReadAheadCapacity - reader.count < count) {
      ResetEvent(reader.roomMade);
      LeaveCriticalSection(&reader.lock);
      WaitForSingleObject(reader.roomMade, INFINITE);
      EnterCriticalSection(&reader.lock);
    }
    std::memcpy(reader.buffer + reader.count, reader.chunk, count);
    reader.count += count;
    reader.finished = count == 0;
    SetEvent(reader.bytesWaiting);
    LeaveCriticalSection(&reader.lock);
    if (count == 0) return 0;
  }
}

Reader* StartReader(HANDLE handle) {
  Reader* reader = new Reader;
  reader->handle = handle;
  InitializeCriticalSection(&reader->lock);
  reader->bytesWaiting = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  reader->roomMade = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    // A console read hands out whole lines and skips other events; window
    // and mouse events are not even queued, so the mouse can select text.
    SetConsoleMode(handle, mode & ~static_cast<DWORD>(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
  }
  if (reader->bytesWaiting != nullptr && reader->roomMade != nullptr) {
    reader->thread = CreateThread(nullptr, 64 * 1024, ReadAhead, reader, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  }
  reader->next = readers;
  readers = reader;
  return reader;
}

bool Exhausted(Reader& reader) {
  EnterCriticalSection(&reader.lock);
  bool exhausted = reader.finished && reader.count == 0;
  LeaveCriticalSection(&reader.lock);
  return exhausted;
}

// Forgets the readers other than `kept` that have nothing more to give; their
// threads have ended or are about to.
void DropExhausted(const Reader* kept) {
  for (Reader** link = &readers; *link != nullptr;) {
    Reader* reader = *link;
    if (reader == kept || reader->thread == nullptr || !Exhausted(*reader)) {
      link = &reader->next;
      continue;
    }
    *link = reader->next;
    WaitForSingleObject(reader->thread, INFINITE);
    CloseHandle(reader->thread);
    CloseHandle(reader->bytesWaiting);
    CloseHandle(reader->roomMade);
    DeleteCriticalSection(&reader->lock);
    delete reader;
  }
}

// The reader of the selected source, started at the first look. A source
// selected again keeps its reader, unless that one has already given all.
Reader& CurrentReader() {
  if (current != nullptr) return *current;
  HANDLE handle = SourceHandle();
  for (Reader* reader = readers; reader != nullptr && current == nullptr; reader = reader->next) {
    if (reader->handle == handle && !(reader->thread != nullptr && Exhausted(*reader))) current = reader;
  }
  DropExhausted(current);
  if (current == nullptr) current = StartReader(handle);
  return *current;
}

}  // namespace

InputReady PollInputSource() {
  Reader& reader = CurrentReader();
  if (reader.thread == nullptr) return InputReady::Readable;  // the read answers, blocking
  EnterCriticalSection(&reader.lock);
  bool waiting = reader.count > 0 || reader.finished;
  LeaveCriticalSection(&reader.lock);
  return waiting ? InputReady::Readable : InputReady::Nothing;
}

std::size_t ReadInputSource(char* destination, std::size_t room) {
  Reader& reader = CurrentReader();
  if (reader.thread == nullptr) {
    return ReadHandle(reader.handle, destination, static_cast<DWORD>(room < LargestRead ? room : LargestRead));
  }
  EnterCriticalSection(&reader.lock);
  while (reader.count == 0 && !reader.finished) {
    ResetEvent(reader.bytesWaiting);
    LeaveCriticalSection(&reader.lock);
    WaitForSingleObject(reader.bytesWaiting, INFINITE);
    EnterCriticalSection(&reader.lock);
  }
  std::size_t taken = reader.count < room ? reader.count : room;
  std::memcpy(destination, reader.buffer, taken);
  std::memmove(reader.buffer, reader.buffer + taken, reader.count - taken);
  reader.count -= taken;
  if (taken > 0) SetEvent(reader.roomMade);
  LeaveCriticalSection(&reader.lock);
  return taken;
}

void SelectInputSource(int descriptor) {
  inputDescriptor = descriptor;
  current = nullptr;
}
