// Services stand-in: commands without arguments the host runs by name.
#pragma once

using svNoArgFcn = void (*)();

// Registers a command under its name; a later registration of the same name replaces the
// earlier one.
void svRegisterNoArg(const char* name, svNoArgFcn command);

namespace svsim {

// How many times the name was registered.
int commandRegistrations(const char* name);
// The host runs the command; its errors propagate. False when no command has that name.
bool runCommand(const char* name);

} // namespace svsim
