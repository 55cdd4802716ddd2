// The functions a class file's property default uses, for the environment's other libraries.
#pragma once

#include <vector>

#include <tesk/Export.h>

class Mfh_DOVRIK_fn;

namespace tesk {
class COSPropInfo;
}

/// For a property of a class file with a default: adds the function indices (and names, when
/// asked) that the default's text uses, and gives the class-definition function that was asked
/// (null when none was). Does nothing for other properties.
TESK_API void MPropInfo_Compute_Closure(tesk::COSPropInfo* property, std::vector<int>& functionIndices,
    std::vector<const char*>* names, Mfh_DOVRIK_fn** definitionFunction);
