// InstancePlan: what creating and destroying an instance of a class needs, worked out once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <boost/smart_ptr/intrusive_ref_counter.hpp>

#include <tesk/COSNameID.h>

#include "foundation/Forward.h"
#include "objects/Forward.h"

namespace tesk {

class COSClassI;
class COSClassInfo;
class COSGenericClassI;
class COSInterface;
class COSMethodInfo;

/// Kept by the class object and worked out again whenever any class, its members or the tables
/// that find classes by name have changed since (the plan records the change count it was made
/// at): the searches it saves would otherwise run on every create and destroy.
struct InstancePlan : boost::intrusive_ref_counter<InstancePlan, boost::thread_unsafe_counter> {
    /// A component class, in component order: where the instance events are sent from and
    /// the delete method its destruction runs.
    struct Component {
        /// Null when no class goes by the component's name.
        COSClassI* cls = nullptr;
        COSInterface* metaObject = nullptr;
        /// The meta object as an instance, whose listener table says whether anyone can hear;
        /// null for another implementation, which is always sent to.
        COSInterfaceI* listened = nullptr;
        COSMethodInfo* destructor = nullptr;
    };

    /// The bytes of a data block that the factory defaults fill, from the image.
    struct DefaultRun {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    /// The data block of one data class, in data-class order.
    struct DataBlock {
        COSNameID name;
        COSClassI* cls = nullptr;
        /// The definition, when it serves plain zero-filled blocks that the class object may
        /// make and release itself (inside the object when room was kept); null otherwise, and
        /// then the definition allocates and releases the block.
        COSGenericClassI* plain = nullptr;
        std::size_t bytes = 0;
        /// Where the block lies in the object's inline room.
        std::size_t inlineOffset = 0;
        /// The stored properties that may hold values to release, in list order.
        struct Release {
            COSGenericPropI* property = nullptr;
            /// The property's slot lies in this block: a zero slot holds nothing to release.
            bool bySlot = false;
        };
        std::vector<Release> releases;
        /// Factory defaults laid out as they lie in the block, and the runs of it to copy.
        std::vector<unsigned char> image;
        std::vector<DefaultRun> runs;
    };

    std::uint64_t tablesStamp = 0;
    std::uint64_t classStamp = 0;
    /// A name the plan looked for found no class: a class that arrives later may be it.
    bool missesClass = false;
    std::uint64_t arrivalsStamp = 0;
    /// Null when the class has no default constructor to run.
    COSMethodInfo* defaultConstructor = nullptr;
    std::vector<Component> components;
    /// Some component class has a delete method.
    bool anyDestructor = false;
    /// Every component meta object that is there is an instance, whose listener table says
    /// whether anyone can hear the instance events: the rest are always sent to.
    bool heardOnlyThroughTables = true;
    /// The class's definition and every data block's are of the generic kind (the default
    /// deletion test, no module) and no block holds values to release: making and giving back
    /// the blocks runs no code.
    bool plainBlocks = false;
    /// An instance's end of life runs no code beyond the class object's own while nobody listens
    /// to the instance events: plain blocks and no delete method.
    bool quietEnd = false;
    std::vector<DataBlock> blocks;
    /// Every class an instance counts in, along every path, in the order the count walks them.
    std::vector<COSClassI*> counted;
    /// The properties whose factory defaults the image cannot hold, in initialisation order.
    std::vector<COSGenericPropI*> lateDefaults;
    /// The defaults come from the image and lateDefaults rather than the property visitors.
    bool initFromImage = false;
    /// With initFromImage: some block has runs to copy or lateDefaults is not empty.
    bool anyDefaults = false;
    /// Room kept behind a new object for the plain blocks.
    std::size_t inlineBytes = 0;
};

} // namespace tesk
