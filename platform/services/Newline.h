// Services stand-in: the text the environment prints for a blank line in its displays.
#pragma once

// The newline text; "\n" unless a test changed it.
const char* GetNewline();

namespace svsim {

// Makes GetNewline answer the text (copied); null puts back "\n".
void setNewline(const char* text);

} // namespace svsim
