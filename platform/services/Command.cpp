#include "services/Command.h"

#include <map>
#include <string>

namespace {

struct Command {
    svNoArgFcn run = nullptr;
    int registrations = 0;
};

std::map<std::string, Command>& commands()
{
    static std::map<std::string, Command> table;
    return table;
}

const Command* find(const char* name)
{
    auto found = commands().find(name ? name : "");
    return found == commands().end() ? nullptr : &found->second;
}

} // namespace

void svRegisterNoArg(const char* name, svNoArgFcn command)
{
    Command& entry = commands()[name ? name : ""];
    entry.run = command;
    ++entry.registrations;
}

namespace svsim {

int commandRegistrations(const char* name)
{
    const Command* command = find(name);
    return command ? command->registrations : 0;
}

bool runCommand(const char* name)
{
    const Command* command = find(name);
    if (!command || !command->run)
        return false;
    command->run();
    return true;
}

} // namespace svsim
