// The classes the benchmarks run on: handle classes made to measure, built once per run.
#pragma once

#include <string>

#include <tesk/COSClient.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>

namespace tesk {
class COSClassI;
}

namespace tesk::bench {

/// The property value the benchmarks' factory defaults hold.
constexpr double kFactoryDefault = 1.5;

/// The shape of a benchmark class: its double properties ("P0", "P1", ...; the first is named
/// "Value" instead when `named`), and whether each has a factory default. Listeners may hear the
/// gets and sets of every property.
struct ClassShape {
    int properties = 0;
    bool defaults = false;
    bool named = false;

    /// The class's name, one per shape.
    std::string name() const;
};

/// prefix followed by n in decimal, as the numbered members and classes are named. (Appending
/// keeps the optimiser's false overlap warning for "text" + std::string away.)
template <typename Number>
std::string numbered(const char* prefix, Number n)
{
    std::string text = prefix;
    text += std::to_string(n);
    return text;
}

/// Starts the context; every benchmark calls it first.
void boot();

/// The built handle class of the shape, made on first use.
COSClassI* handleClass(const ClassShape& shape);

/// The handle class with one listened-to double property "Value" and nothing else.
COSClassI* valueClass();

/// The client that every access of the benchmarks runs as: it passes the access checks of public
/// members, so they run in full.
const COSClient* caller();

} // namespace tesk::bench
