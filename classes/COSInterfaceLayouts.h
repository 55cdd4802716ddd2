// The instance layouts: links by connectivity, data blocks, the value-object form, and the
// layout of class meta objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include <tesk/COSMsgException.h>
#include <ut/ut.h>

#include "classes/COSClassI.h"
#include "classes/Forward.h"
#include "foundation/ScopeExit.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

/// List links: a parent and at most one child.
class COSInterfaceIL : public COSInterfaceI {
public:
    explicit COSInterfaceIL(COSClassI* cls);

    COSInterfacePtr getDown() override;
    COSInterfacePtr getFirstDown() override;
    COSInterfacePtr getLastDown() override;

    /// Sets the one child; a former child is taken out first.
    void addChild(const COSClient* client, COSInterfacePtr child) override;
    void addChildRightOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling) override;
    void addChildLeftOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling) override;
    void removeChild(const COSClient* client, COSInterfacePtr child) override;
    void removeChildDirect(COSInterfacePtr child) override;
    void setUp(COSInterfaceI* parent) override;

    COSInterfaceI* getUpLink() override { return up_; }
    COSInterfaceI* getFirstDownLink() override { return down_; }

private:
    COSInterfaceI* up_;
    COSInterfaceI* down_;
};

/// Tree-leaf links: a parent and the two siblings; no children.
class COSInterfaceITL : public COSInterfaceI {
public:
    explicit COSInterfaceITL(COSClassI* cls);

    COSInterfacePtr getLeft() override;
    COSInterfacePtr getRight() override;
    void setLeft(COSInterfaceI* sibling) override;
    void setRight(COSInterfaceI* sibling) override;
    void setUp(COSInterfaceI* parent) override;

    COSInterfaceI* getUpLink() override { return up_; }
    COSInterfaceI* getLeftLink() override { return left_; }
    COSInterfaceI* getRightLink() override { return right_; }

private:
    COSInterfaceI* up_;
    COSInterfaceI* left_;
    COSInterfaceI* right_;
};

/// Full tree links: the leaf links and the first and last child. Children
/// form a list through their own left and right links.
class COSInterfaceIT : public COSInterfaceITL {
public:
    explicit COSInterfaceIT(COSClassI* cls);

    COSInterfacePtr getDown() override;
    COSInterfacePtr getFirstDown() override;
    COSInterfacePtr getLastDown() override;

    /// Appends the child; nothing happens when it already is the last child.
    void addChild(const COSClient* client, COSInterfacePtr child) override;
    /// Moves the child right of the sibling (first when the sibling is null),
    /// taking it away from a former parent.
    void addChildRightOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling) override;
    /// Moves the child left of the sibling (last when the sibling is null).
    void addChildLeftOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling) override;
    void removeChild(const COSClient* client, COSInterfacePtr child) override;
    void removeChildDirect(COSInterfacePtr child) override;
    COSInterfaceI* getFirstDownLink() override { return firstDown_; }

private:
    /// Takes the child out of this object's list of children.
    void unlinkChild(COSInterfaceI* child);
    /// Takes the child out of the sibling list, keeping its parent link.
    void unlinkSiblings(COSInterfaceI* child);

    COSInterfaceI* firstDown_;
    COSInterfaceI* lastDown_;
};

/// Links kept by the class's connector; without a connector the object has no links.
class COSInterfaceIC : public COSInterfaceI {
public:
    explicit COSInterfaceIC(COSClassI* cls);

    COSInterfacePtr getDown() override;
    COSInterfacePtr getFirstDown() override;
    COSInterfacePtr getLastDown() override;
    COSInterfacePtr getLeft() override;
    COSInterfacePtr getRight() override;

    void addChild(const COSClient* client, COSInterfacePtr child) override;
    void addChildRightOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling) override;
    void addChildLeftOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling) override;
    void removeChild(const COSClient* client, COSInterfacePtr child) override;
    void removeChildDirect(COSInterfacePtr child) override;
    void setLeft(COSInterfaceI* sibling) override;
    void setRight(COSInterfaceI* sibling) override;
    void setUp(COSInterfaceI* parent) override;

    COSCustomConnector* getConnector() const { return connector_; }
    COSInterfaceI* getUpLink() override;
    COSInterfaceI* getFirstDownLink() override;
    COSInterfaceI* getLeftLink() override;
    COSInterfaceI* getRightLink() override;

private:
    COSCustomConnector* connector_;
};

// Data-block access by class name over a table of block slots, shared by the
// single- and multi-block layouts and class meta objects. A class without a
// block of its own in the object (block index -1, or beyond the slots) has no
// data there.

/// The class's block plus its offset; null without a block or while it is not allocated.
void* getBlockData(COSClassI* cls, const COSNameID& classID, void* const* blocks, std::size_t blockCount);
/// Stores the block in the class's slot (the offset is not applied).
void setBlockData(
    COSClassI* cls, const COSNameID& classID, void** blocks, std::size_t blockCount, void* data);
/// The class's slot; null also when the class's data starts inside a block it shares.
void** getBlockAddress(COSClassI* cls, const COSNameID& classID, void** blocks, std::size_t blockCount);
/// Whether the class owns the one block of a single-block object: one
/// comparison, which also holds before the class has built its tables.
inline bool ownsSingleBlock(COSClassI* cls, const COSNameID& classID)
{
    return cls && cls->getNumberOfDataClasses() != 0 && classID == cls->getDataClass(0);
}

/// One data block for the whole object. Only the classes of the object's chain
/// that keep their data in it reach it: any other class name, and every name
/// while the object has no class, finds no data.
template <class Base>
class COSInterfaceSingleData : public Base {
public:
    explicit COSInterfaceSingleData(COSClassI* cls)
        : Base(cls)
        , data_(nullptr)
    {
    }

    void* getData(COSNameID classID) override
    {
        COSClassI* cls = this->getClassI();
        return ownsSingleBlock(cls, classID) ? data_ : getBlockData(cls, classID, &data_, 1);
    }
    void setData(COSNameID classID, void* data) override
    {
        this->noteStructureChange();
        COSClassI* cls = this->getClassI();
        if (ownsSingleBlock(cls, classID))
            data_ = data;
        else
            setBlockData(cls, classID, &data_, 1, data);
    }
    void** getDataAddress(COSNameID classID) override
    {
        // The slot handed out may be written.
        this->noteStructureChange();
        COSClassI* cls = this->getClassI();
        return ownsSingleBlock(cls, classID) ? &data_ : getBlockAddress(cls, classID, &data_, 1);
    }
    void** getSingleBlockSlot() override
    {
        this->noteStructureChange();
        return &data_;
    }

private:
    void* data_;
};

/// One data block per data class of the object's class, in slots kept right
/// behind the object (see makeInstanceLayout).
template <class Base>
class COSInterfaceMultiData : public Base {
public:
    COSInterfaceMultiData(COSClassI* cls, void** blocks, std::size_t blockCount)
        : Base(cls)
        , blocks_(blocks)
        , blockCount_(blockCount)
    {
    }

    void* getData(COSNameID classID) override
    {
        return getBlockData(this->getClassI(), classID, blocks_, blockCount_);
    }
    void setData(COSNameID classID, void* data) override
    {
        this->noteStructureChange();
        setBlockData(this->getClassI(), classID, blocks_, blockCount_, data);
    }
    void** getDataAddress(COSNameID classID) override
    {
        this->noteStructureChange();
        return getBlockAddress(this->getClassI(), classID, blocks_, blockCount_);
    }

    std::size_t getBlockCount() const { return blockCount_; }

private:
    void** blocks_;
    std::size_t blockCount_;
};

/// The form of value objects: a handle only once told so.
template <class Base>
class COSInterfaceIV : public Base {
public:
    using Base::Base;

    bool isHandle() const override { return this->handleBit(); }
    void setHandle(bool handle) override { this->setHandleBit(handle); }
};

/// The layout of class meta objects: tree links and a table of data blocks
/// that follows the object's class when the class changes.
class COSInterfaceDynamicData : public COSInterfaceIT {
public:
    COSInterfaceDynamicData(COSClassI* cls, std::size_t blockCount);

    void* getData(COSNameID classID) override;
    void setData(COSNameID classID, void* data) override;
    /// Always null: the blocks move when the class changes.
    void** getDataAddress(COSNameID classID) override;

    /// Makes the object one of the new class with that many blocks, moving each
    /// block to where the new class keeps the data of the block's class. A
    /// block whose class the new class lacks is left behind. Nothing happens
    /// for a null class.
    void changeClass(COSClassI* newClass, std::size_t blockCount);

    std::size_t getBlockCount() const { return blocks_.size(); }

    /// The class data cosiToClass found here, or null once it may have moved. The answer rests
    /// on the object's class, its blocks, the class's meta-class ID and the class's superclass
    /// data; entries of that table never change once made, the blocks and the class change only
    /// here, and the tables stamp moves when any class goes, so those four are what is checked.
    COSClassI* rememberedClass() const
    {
        COSClassI* cls = getClassI();
        if (!cls || cls != rememberedFor_ || rememberedStamp_ != COSClassI::getTablesStamp())
            return nullptr;
        return long(metaClassIDOf(cls)) == rememberedID_ ? remembered_ : nullptr;
    }
    void rememberClass(COSClassI* described);

private:
    static const COSNameID& metaClassIDOf(COSClassI* cls);
    void forget() { rememberedFor_ = nullptr; }

    std::vector<void*> blocks_;
    COSClassI* rememberedFor_ = nullptr;
    long rememberedID_ = 0;
    std::uint64_t rememberedStamp_ = 0;
    COSClassI* remembered_ = nullptr;
};

/// Where the inline room of a layout starts: behind the object and its block slots, aligned
/// as the allocator aligns blocks.
constexpr std::size_t inlineRoomOffset(std::size_t layoutBytes, std::size_t blockCount)
{
    constexpr std::size_t align = alignof(std::max_align_t);
    return (layoutBytes + blockCount * sizeof(void*) + align - 1) / align * align;
}

/// A new object of the layout in one zero-filled allocation with its block slots (blockCount
/// of them, right behind it) and the inline room the class's plan asks for.
template <class Layout, bool kMultiData>
[[nodiscard]] COSInterfaceI* placeInstanceLayout(COSClassI* cls, std::size_t blockCount)
{
    static_assert(alignof(Layout) >= alignof(void*), "the block slots follow the object");
    std::size_t const room = cls ? cls->getInlineRoomBytes() : 0;
    constexpr std::size_t limit = static_cast<std::size_t>(-1) / 2;
    if (blockCount > (limit - sizeof(Layout)) / sizeof(void*)
        || room > limit - inlineRoomOffset(sizeof(Layout), blockCount))
        throw COSOutOfMemoryException();
    std::size_t const roomOffset
        = room ? inlineRoomOffset(sizeof(Layout), blockCount) : sizeof(Layout) + blockCount * sizeof(void*);
    void* memory = COSInterfaceI::operator new(roomOffset + room);
    Layout* object = nullptr;
    try {
        if constexpr (!kMultiData) {
            object = ::new (memory) Layout(cls);
        } else {
            void** blocks = reinterpret_cast<void**>(static_cast<char*>(memory) + sizeof(Layout));
            object = ::new (memory) Layout(cls, blocks, blockCount);
        }
    } catch (...) {
        COSInterfaceI::operator delete(memory);
        throw;
    }
    if (room) {
        COSInterfaceI* instance = object;
        instance->setInlineRoom(static_cast<std::size_t>(static_cast<char*>(memory) + roomOffset
                                    - reinterpret_cast<char*>(instance)),
            room);
    }
    return object;
}

/// A new object of the single-block layout, zero-filled; the layout's
/// constructor leaves every link and block null.
template <class Layout>
[[nodiscard]] COSInterfaceI* makeInstanceLayout(COSClassI* cls)
{
    return placeInstanceLayout<Layout, false>(cls, 0);
}

/// A new object of a multi-block layout, with its block slots in the same
/// zero-filled allocation, right behind it.
template <class Layout>
[[nodiscard]] COSInterfaceI* makeInstanceLayout(COSClassI* cls, std::size_t blockCount)
{
    return placeInstanceLayout<Layout, true>(cls, blockCount);
}

} // namespace tesk
