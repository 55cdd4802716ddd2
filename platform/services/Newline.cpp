#include "services/Newline.h"

#include <string>

namespace {

std::string& newlineText()
{
    static auto* text = new std::string("\n");
    return *text;
}

} // namespace

const char* GetNewline()
{
    return newlineText().c_str();
}

namespace svsim {

void setNewline(const char* text)
{
    newlineText() = text ? text : "\n";
}

} // namespace svsim
