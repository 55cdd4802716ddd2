#include <tesk/teskDoesArrayContainLegacyObjects.h>

#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "types/ArrayReferenceWalk.h"

namespace {

// Stops at the first function handle or opaque array of another kind; changes nothing.
struct LegacyObjectFinder {
    bool found = false;

    bool operator()(tesk::WalkState& state, vqArray_tag* leaf, vqArray_tag*&)
    {
        const vqClassID id = leaf->classID();
        if (id == vqFunctionClass || (id == vqOpaqueClass && !teskIsTESK(leaf))) {
            found = true;
            state.stop();
        }
        return false;
    }
};

} // namespace

bool teskDoesArrayContainLegacyObjects(const vqArray_tag* array)
{
    if (!array)
        return false;
    // The walk writes only through handlers that handle leaves; this one handles none.
    tesk::WalkState state(const_cast<vqArray_tag*>(array));
    LegacyObjectFinder finder;
    state.walk(finder);
    return finder.found;
}
