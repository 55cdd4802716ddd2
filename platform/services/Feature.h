// Services stand-in: feature switches the host can query.
#pragma once

struct vqArray_tag;

// Told the new value when the host changes the feature.
using svFeatureSetFcn = void (*)(int value);
// Answers the feature's state in its outputs (the built-in function signature).
using svFeatureQueryFcn = void (*)(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);

// Registers a feature under its name with its starting value; either function may be null.
// A later registration of the same name replaces the earlier one.
void svRegisterFeature(const char* name, int value, svFeatureSetFcn setter, svFeatureQueryFcn query);
// The feature's value: nonzero when it is on; 0 for a name that was never registered.
int svIsFeatureEnabled(const char* name);

namespace svsim {

// How many times the name was registered.
int featureRegistrations(const char* name);
// The host changes a feature: the new value is stored and the setter, when there is one, told
// of it; a setter that raises leaves the old value. False when the feature is unknown.
bool setFeature(const char* name, int value);
// Runs the feature's query with no inputs; false when the feature is unknown or has no query.
bool queryFeature(const char* name, int nlhs, vqArray_tag** plhs);
// The same with the host's inputs; the query's errors propagate.
bool queryFeature(const char* name, int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);

} // namespace svsim
