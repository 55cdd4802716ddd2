// The statement forms of set and get on "krsetget" objects: the listing method called through
// ordinary dispatch, so that a subclass's own setdisp or getdisp runs.
#pragma once

struct vqArray_tag;

namespace tesk {

class COSClient;

/// Calls the method of the name of the objects' class, as the client, with the object array as
/// its one input and no outputs; whatever it gives back is destroyed, and so are the class and
/// method arrays made for the call, also when it raises. No array, or no such method, calls nothing.
void callListingMethod(const vqArray_tag* objects, const char* methodName, const COSClient* client);

} // namespace tesk
