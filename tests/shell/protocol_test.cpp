// Start-up and the choice of protocol, through the real engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_process.h"

namespace {

using Lines = std::vector<std::string>;

// The lines printed before the protocol is chosen in answer to `line`,
// closed by the "bye" of a "quit".
Lines SelectionReply(const std::string& line) {
  // Each call needs a new process, because the "quit" below ends it.
  EngineProcess engine;
  engine.send(line);
  engine.send("quit");
  Lines lines = engine.readUntil("bye", 5000);
  // A fatal assertion cannot be used in a function that returns a value, so a bad exit status is
  // recorded and the lines are still returned.
  EXPECT_EQ(engine.waitExit(5000), 0) << line;
  return lines;
}

TEST(Protocol, TheFirstLineComesBeforeAnyInput) {
  EngineProcess engine;
  EXPECT_EQ(engine.readLine(5000), "protocol UCCI");
}

TEST(Protocol, QuitBeforeTheProtocolEndsWithStatusZero) {
  EXPECT_EQ(SelectionReply("quit"), (Lines{"protocol UCCI", "bye"}));
}

// An unknown line is quoted lower-cased with its blanks kept. A trailing blank is enough to spoil
// "ucci", while "acci" and blank lines are passed over in silence.
TEST(Protocol, OtherLinesBeforeTheProtocol) {
  const struct {
    const char* line;
    Lines printed;  // between "protocol UCCI" and "bye"
  } cases[] = {
      {"Hello", {"unknown protocol: hello"}},
      {"  Hello World", {"unknown protocol:   hello world"}},
      {"ucci ", {"unknown protocol: ucci "}},
      {"ucci now", {"unknown protocol: ucci now"}},
      {"acci", {}},
      {" \t \t", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    Lines expected{"protocol UCCI"};
    expected.insert(expected.end(), c.printed.begin(), c.printed.end());
    expected.push_back("bye");
    EXPECT_EQ(SelectionReply(c.line), expected) << '"' << c.line << '"';
  }
}

TEST(Protocol, UcciInAnyCaseAfterBlanksStartsTheHandshake) {
  for (const char* line : {"UCCI", "UcCi", "  \tucci"}) {
    EngineProcess engine;
    engine.send(line);
    // Reading stops at the "id name" line, so the comparison also proves that nothing came between
    // it and the greeting.
    Lines lines = engine.readUntil("id name", 5000);
    EXPECT_EQ(lines, (Lines{"protocol UCCI", "id name zelka 0.2"})) << line;
  }
}

TEST(Protocol, TheEndOfInputEndsTheEngine) {
  EngineProcess engine;
  engine.send("acci");
  engine.closeInput();
  EXPECT_EQ(engine.readLine(5000), "protocol UCCI");
  // Closing the input is no "quit": no "bye" is printed, yet the exit status is still 0.
  EXPECT_EQ(engine.readLine(300), std::nullopt);
  EXPECT_EQ(engine.waitExit(5000), 0);
}

}  // namespace
