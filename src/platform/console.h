#pragma once

// Standard output as the engine writes it: every line ends with a line feed
// alone, on every operating system.

// Called once at start-up, before the first line is written. Windows would
// otherwise put a carriage return before each line feed.
void PrepareStandardOutput();
