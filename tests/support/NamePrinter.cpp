/*
 * Prints a name for gtest, telling an empty one from quoted text.
 */
#include "tests/support/NamePrinter.h"

namespace tesk {

void PrintTo(const COSNameID& name, std::ostream* out)
{
    if (name.isEmpty())
        *out << "<empty>";
    else
        *out << '"' << name.getText() << '"';
}

} // namespace tesk
