/*
 * Checks the class system's table of handlers against this side's own list, then registers every
 * row as a built-in. Names and handlers meet only by row number, so both lists must keep the same
 * order. The checks all come before the first registration, so a refused table leaves the
 * dispatcher as it was.
 */
#include "dispatcher/ClassBuiltins.h"

#include "dispatcher/Mdispatcher.h"

namespace mdsim {

namespace {

// Written down on the dispatcher's side; the library's table must carry the same value.
constexpr std::uint64_t kClassBuiltinSignature = 0x5d1c3a7e94b20f68ULL;

} // namespace

// The bound is fixed: one name too many does not compile, while one too few leaves a null name in
// the last row.
const char* const kClassBuiltinNames[kClassBuiltinCount] = {
    "tesk_instance_",
    "tesk_parent_function_",
    "tesk_meta_class_",
    "tesk_meta_class_user_",
    "tesk_superclass_construct_",
    "tesk_superclass_construct_nargout_",
    "tesk_constructor_done_",
    "tesk_is_object_",
    "tesk_properties_",
    "tesk_events_",
    "tesk_superclasses_",
    "tesk_enumeration_",
    "tesk_meta_class_without_init_",
    "tesk_class_",
    "tesk_superiorto_",
    "tesk_inferiorto_",
    "tesk_isa_",
    "tesk_isfloat_",
    "tesk_isinteger_",
    "tesk_isnumeric_",
    "tesk_methods_all_",
    "tesk_full_object_directory_",
    "tesk_import_",
};

bool loadClassBuiltins(Mdispatcher& dispatcher, const mdBuiltinTable* table)
{
    // The order of the tests matters: the closing null at index 23 may be read only once the count
    // is known to match.
    if (!table || !table->handlers || table->signature != kClassBuiltinSignature
        || table->count != kClassBuiltinCount || table->handlers[kClassBuiltinCount] != nullptr)
        return false;
    for (int row = 0; row < kClassBuiltinCount; ++row) {
        if (!table->handlers[row])
            return false;
    }
    for (int row = 0; row < kClassBuiltinCount; ++row) {
        // Captured by value below, so the registered built-in keeps no pointer into the table.
        const mdBuiltinHandler handler = table->handlers[row];
        registerBuiltin(dispatcher, kClassBuiltinNames[row],
            [handler](int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) {
                // The cast only adds const; C++ has no implicit conversion from T** to const T**.
                handler(nlhs, plhs, nrhs, const_cast<const vqArray_tag**>(prhs));
            });
    }
    return true;
}

} // namespace mdsim
