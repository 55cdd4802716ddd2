// ConstructorInstanceData and ConstructorInstance: the record of the object under construction.
#pragma once

#include <cstddef>
#include <vector>

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {

class COSInterface;

/// The object array a constructor is filling, kept by the context while the
/// constructor runs. Records nest: a constructor that constructs another
/// object makes a record of its own and restores this one afterwards. The
/// record owns its array (scope 0). A record of one object may hold the object
/// alone until the array is asked for: most constructors never ask.
class ConstructorInstanceData {
public:
    explicit ConstructorInstanceData(COSNameID classID);
    /// Destroys the array; the record must no longer be current.
    ~ConstructorInstanceData();
    ConstructorInstanceData(const ConstructorInstanceData&) = delete;
    ConstructorInstanceData& operator=(const ConstructorInstanceData&) = delete;

    /// The record of the construction in progress; null when there is none.
    static ConstructorInstanceData* current();
    /// Remembers the current record as the previous one and takes its place.
    void makeCurrent();
    /// Makes the remembered record current again.
    void restorePrevious();

    /// Marks every object of the array constructed, in index order.
    void activate();
    /// Gives an array not yet sized these dimensions and one new, allocated
    /// and initialised instance of the record's class per element; nothing
    /// once sized. No dimensions means one element.
    void setCurrentSize(std::size_t ndims, const std::size_t* dims);

    /// The array; a record holding its object alone makes the 1-by-1 array of it now
    /// (COSOutOfMemoryException when there is no memory for it).
    vqArray_tag* getObjectArray()
    {
        if (!objectArray_ && pendingObject_)
            makeObjectArray();
        return objectArray_;
    }
    /// Holds the one object under construction in place of its 1-by-1 array, with the
    /// reference the array would hold. Only for a record without an array.
    void setPendingObject(COSInterface* object);
    /// The object held in place of the array; null once there is an array.
    const COSInterfacePtr& getPendingObject() const { return pendingObject_; }
    /// Takes the array over (its scope is cleared) and destroys the one held before.
    void setObjectArray(vqArray_tag* array);
    const COSNameID& getClassID() const { return classID_; }
    const COSNameID& getSecondClassID() const { return secondClassID_; }
    void setSecondClassID(COSNameID classID) { secondClassID_ = std::move(classID); }
    ConstructorInstanceData* getPrevious() const { return previous_; }
    bool isSizeSet() const { return sizeSet_; }
    void setSizeSet(bool sized) { sizeSet_ = sized; }
    /// The superclasses whose constructors already ran for this object.
    std::vector<COSNameID>& getConstructedSuperclasses() { return constructedSuperclasses_; }

private:
    void makeObjectArray();

    vqArray_tag* objectArray_ = nullptr;
    COSInterfacePtr pendingObject_;
    COSNameID classID_;
    COSNameID secondClassID_;
    ConstructorInstanceData* previous_ = nullptr;
    bool sizeSet_ = false;
    std::vector<COSNameID> constructedSuperclasses_;
};

/// Records one object as the object under construction for the life of the
/// scope: its class's record, already sized, holding a 1-by-1 array of it.
/// MustReturnObjectMsgException for a null object or one without class.
class ConstructorInstance {
public:
    explicit ConstructorInstance(COSInterface* object);
    /// Restores the previous record and destroys this one with its array.
    ~ConstructorInstance();
    ConstructorInstance(const ConstructorInstance&) = delete;
    ConstructorInstance& operator=(const ConstructorInstance&) = delete;

    /// Activates every object of the record and answers the first, or null
    /// when the array is empty (or gone).
    COSInterfacePtr getObject();
    ConstructorInstanceData& getData() { return data_; }

private:
    ConstructorInstanceData data_;
};

} // namespace tesk
