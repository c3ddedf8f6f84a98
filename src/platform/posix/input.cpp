// Standard input on POSIX systems: poll(2) tells whether a read would block.

#include "platform/input_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

int inputDescriptor = 0;

}  // namespace

InputReady PollInputSource() {
  // A closed writer counts too: poll reports the hang-up and the read sees the end.
  pollfd request{inputDescriptor, POLLIN, 0};
  return poll(&request, 1, 0) > 0 ? InputReady::Readable : InputReady::Nothing;
}

std::size_t ReadInputSource(char* destination, std::size_t room) {
  ssize_t count;
  do {
    count = read(inputDescriptor, destination, room);
  } while (count < 0 && errno == EINTR);
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

void SelectInputSource(int descriptor) { inputDescriptor = descriptor; }
