#include "classes/COSInterfaceLayouts.h"

#include "classes/COSClassI.h"
#include "classes/COSCustomConnector.h"
#include "foundation/COSContextI.h"
#include "foundation/OutOfMemory.h"
#include "objects/COSInterfaceExceptions.h"

namespace tesk {

namespace {

COSInterfacePtr counted(COSInterface* object)
{
    return COSInterfacePtr(object);
}

// A child must keep an up link, and a tree child sibling links too, or the parent would
// keep a link to an object that no longer knows it, and keep it after it is freed.
bool keepsUpLink(COSInterfaceI* child)
{
    return child->getLayoutKind() != COSInterfaceI::kNoLinks;
}

bool keepsSiblingLinks(COSInterfaceI* child)
{
    COSInterfaceI::LayoutKind kind = child->getLayoutKind();
    return kind == COSInterfaceI::kTreeLinks || kind == COSInterfaceI::kCustomLinks;
}

// An object cannot become a child of itself or of one of its descendants.
bool isSelfOrAncestorOf(COSInterfaceI* candidate, COSInterfaceI* object)
{
    for (COSInterfaceI* node = object; node; node = node->getUpLink())
        if (node == candidate)
            return true;
    return false;
}

} // namespace

// List links.

COSInterfaceIL::COSInterfaceIL(COSClassI* cls)
    : COSInterfaceI(cls)
    , up_(nullptr)
    , down_(nullptr)
{
    setLayoutKind(kListLinks);
}

COSInterfacePtr COSInterfaceIL::getDown()
{
    return counted(down_);
}
COSInterfacePtr COSInterfaceIL::getFirstDown()
{
    return counted(down_);
}
COSInterfacePtr COSInterfaceIL::getLastDown()
{
    return counted(down_);
}

void COSInterfaceIL::addChild(const COSClient* client, COSInterfacePtr child)
{
    if (!mayConnect(client))
        return;
    COSInterfaceI* node = from(child);
    if (!node)
        return;
    if (!keepsUpLink(node) || isSelfOrAncestorOf(node, this))
        throw EConnectionRefusedByParent();
    COSInterfaceI* formerParent = node->getUpLink();
    if (formerParent && formerParent != this)
        formerParent->removeChildDirect(child);
    // The child it replaces must not keep an up link to this object, which it
    // would outlive; held meanwhile, it goes if nothing else holds it.
    if (down_ && down_ != node)
        removeChildDirect(counted(down_));
    down_ = node;
    node->setUp(this);
}

void COSInterfaceIL::addChildRightOf(const COSClient*, COSInterfacePtr, COSInterfacePtr)
{
    throw EConnectionRefusedByParent();
}

void COSInterfaceIL::addChildLeftOf(const COSClient*, COSInterfacePtr, COSInterfacePtr)
{
    throw EConnectionRefusedByParent();
}

void COSInterfaceIL::removeChild(const COSClient* client, COSInterfacePtr child)
{
    if (mayConnect(client))
        removeChildDirect(std::move(child));
}

void COSInterfaceIL::removeChildDirect(COSInterfacePtr child)
{
    COSInterfaceI* node = from(child);
    if (!node || node != down_)
        return;
    node->setUp(nullptr);
    down_ = nullptr;
}

void COSInterfaceIL::setUp(COSInterfaceI* parent)
{
    noteStructureChange();
    COSInterfaceI* formerParent = up_;
    up_ = parent;
    moveRootParent(formerParent, parent);
}

// Tree-leaf links.

COSInterfaceITL::COSInterfaceITL(COSClassI* cls)
    : COSInterfaceI(cls)
    , up_(nullptr)
    , left_(nullptr)
    , right_(nullptr)
{
    setLayoutKind(kTreeLinks);
}

COSInterfacePtr COSInterfaceITL::getLeft()
{
    return counted(left_);
}
COSInterfacePtr COSInterfaceITL::getRight()
{
    return counted(right_);
}
void COSInterfaceITL::setLeft(COSInterfaceI* sibling)
{
    left_ = sibling;
}
void COSInterfaceITL::setRight(COSInterfaceI* sibling)
{
    right_ = sibling;
}

void COSInterfaceITL::setUp(COSInterfaceI* parent)
{
    noteStructureChange();
    // The root link may fail to be made: the parent link follows it, so both stay as they were.
    moveRootParent(up_, parent);
    up_ = parent;
}

// Full tree links.

COSInterfaceIT::COSInterfaceIT(COSClassI* cls)
    : COSInterfaceITL(cls)
    , firstDown_(nullptr)
    , lastDown_(nullptr)
{
}

COSInterfacePtr COSInterfaceIT::getDown()
{
    return counted(firstDown_);
}
COSInterfacePtr COSInterfaceIT::getFirstDown()
{
    return counted(firstDown_);
}
COSInterfacePtr COSInterfaceIT::getLastDown()
{
    return counted(lastDown_);
}

void COSInterfaceIT::unlinkChild(COSInterfaceI* child)
{
    unlinkSiblings(child);
    child->setUp(nullptr);
}

void COSInterfaceIT::unlinkSiblings(COSInterfaceI* child)
{
    COSInterfaceI* left = child->getLeftLink();
    COSInterfaceI* right = child->getRightLink();
    if (firstDown_ == child)
        firstDown_ = right;
    if (lastDown_ == child)
        lastDown_ = left;
    if (right)
        right->setLeft(left);
    if (left)
        left->setRight(right);
    child->setLeft(nullptr);
    child->setRight(nullptr);
}

void COSInterfaceIT::addChildRightOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling)
{
    if (!mayConnect(client))
        throw EConnectionRefusedByParent();
    COSInterfaceI* node = from(child);
    if (!node || !keepsSiblingLinks(node) || isSelfOrAncestorOf(node, this))
        throw EConnectionRefusedByParent();
    COSInterfaceI* after = from(sibling);
    // Linking next to an object of another parent would weave two lists together.
    if (after && after != node && after->getUpLink() != this)
        throw ENotChild();

    COSInterfaceI* formerParent = node->getUpLink();
    // A child moving within this list keeps its parent link, which cannot fail to be made.
    if (formerParent == this) {
        unlinkSiblings(node);
    } else {
        if (formerParent)
            formerParent->removeChildDirect(child);
        node->setUp(this);
    }

    if (after == node)
        after = lastDown_;
    const bool becomesLast = !lastDown_ || after == lastDown_;
    if (after) {
        COSInterfaceI* next = after->getRightLink();
        after->setRight(node);
        node->setRight(next);
        if (next)
            next->setLeft(node);
        node->setLeft(after);
    } else {
        node->setRight(firstDown_);
        if (firstDown_)
            firstDown_->setLeft(node);
        firstDown_ = node;
    }
    if (becomesLast)
        lastDown_ = node;

    if (formerParent != this)
        notifyChildAdded(child, nullptr);
}

void COSInterfaceIT::addChild(const COSClient* client, COSInterfacePtr child)
{
    if (from(child) && from(child) == lastDown_)
        return;
    addChildRightOf(client, std::move(child), counted(lastDown_));
}

void COSInterfaceIT::addChildLeftOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling)
{
    if (COSInterfaceI* before = from(sibling))
        addChildRightOf(client, std::move(child), counted(before->getLeftLink()));
    else
        addChildRightOf(client, std::move(child), counted(lastDown_));
}

void COSInterfaceIT::removeChild(const COSClient* client, COSInterfacePtr child)
{
    if (mayConnect(client))
        removeChildDirect(std::move(child));
}

void COSInterfaceIT::removeChildDirect(COSInterfacePtr child)
{
    COSInterfaceI* node = from(child);
    if (!node || node->getUpLink() != this)
        return;
    if (!isBeingDestroyed())
        notifyChildRemoved(child, nullptr);
    // A listener of the removal may have moved the child already.
    if (node->getUpLink() == this)
        unlinkChild(node);
}

// Links kept by the class's connector.

COSInterfaceIC::COSInterfaceIC(COSClassI* cls)
    : COSInterfaceI(cls)
    , connector_(cls ? cls->getCustomConnector() : nullptr)
{
    setLayoutKind(kCustomLinks);
}

COSInterfaceI* COSInterfaceIC::getUpLink()
{
    return connector_ ? from(connector_->getUp(this)) : nullptr;
}

COSInterfaceI* COSInterfaceIC::getFirstDownLink()
{
    return connector_ ? from(connector_->getFirstDown(this)) : nullptr;
}

COSInterfaceI* COSInterfaceIC::getLeftLink()
{
    return connector_ ? from(connector_->getLeft(this)) : nullptr;
}

COSInterfaceI* COSInterfaceIC::getRightLink()
{
    return connector_ ? from(connector_->getRight(this)) : nullptr;
}

COSInterfacePtr COSInterfaceIC::getDown()
{
    return getFirstDown();
}

COSInterfacePtr COSInterfaceIC::getFirstDown()
{
    return connector_ ? counted(connector_->getFirstDown(this)) : nullptr;
}

COSInterfacePtr COSInterfaceIC::getLastDown()
{
    return connector_ ? counted(connector_->getLastDown(this)) : nullptr;
}

COSInterfacePtr COSInterfaceIC::getLeft()
{
    return connector_ ? counted(connector_->getLeft(this)) : nullptr;
}
COSInterfacePtr COSInterfaceIC::getRight()
{
    return connector_ ? counted(connector_->getRight(this)) : nullptr;
}

void COSInterfaceIC::addChild(const COSClient* client, COSInterfacePtr child)
{
    if (!connector_)
        throw EConnectionRefusedByParent();
    if (mayConnect(client) && child)
        connector_->insert(this, child, connector_->getLastDown(this));
}

void COSInterfaceIC::addChildRightOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling)
{
    if (!connector_)
        throw EConnectionRefusedByParent();
    if (mayConnect(client))
        connector_->insert(this, child, sibling);
}

void COSInterfaceIC::addChildLeftOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling)
{
    if (!connector_)
        throw EConnectionRefusedByParent();
    if (!mayConnect(client))
        return;
    COSInterfacePtr after = sibling ? sibling->getLeft() : getLastDown();
    connector_->insert(this, child, after);
}

void COSInterfaceIC::removeChild(const COSClient* client, COSInterfacePtr child)
{
    if (!connector_)
        throw ENotChild();
    if (mayConnect(client))
        removeChildDirect(std::move(child));
}

void COSInterfaceIC::removeChildDirect(COSInterfacePtr child)
{
    if (!connector_)
        throw ENotChild();
    if (child)
        connector_->remove(this, child);
}

void COSInterfaceIC::setLeft(COSInterfaceI* sibling)
{
    if (connector_)
        connector_->setLeft(this, sibling);
}

void COSInterfaceIC::setRight(COSInterfaceI* sibling)
{
    if (connector_)
        connector_->setRight(this, sibling);
}

void COSInterfaceIC::setUp(COSInterfaceI* parent)
{
    noteStructureChange();
    COSInterfaceI* formerParent = getUpLink();
    if (connector_)
        connector_->setUp(this, parent);
    moveRootParent(formerParent, parent);
}

void COSCustomConnector::setChildUp(COSInterfaceI* child, COSInterfaceI* parent)
{
    if (child)
        child->setUp(parent);
}

// Data blocks by class.

namespace {

bool findDataBlock(
    COSClassI* cls, const COSNameID& classID, std::size_t blockCount, std::size_t& slot, std::size_t& offset)
{
    if (!cls)
        return false;
    const DataSpec dataSpec = cls->getSuperclassDataSpec(classID);
    if (dataSpec.blockIndex < 0 || static_cast<std::size_t>(dataSpec.blockIndex) >= blockCount
        || dataSpec.offset < 0)
        return false;
    slot = static_cast<std::size_t>(dataSpec.blockIndex);
    offset = static_cast<std::size_t>(dataSpec.offset);
    return true;
}

} // namespace

void* getBlockData(COSClassI* cls, const COSNameID& classID, void* const* blocks, std::size_t blockCount)
{
    std::size_t slot = 0, offset = 0;
    if (!findDataBlock(cls, classID, blockCount, slot, offset) || !blocks[slot])
        return nullptr;
    return static_cast<char*>(blocks[slot]) + offset;
}

void setBlockData(COSClassI* cls, const COSNameID& classID, void** blocks, std::size_t blockCount, void* data)
{
    std::size_t slot = 0, offset = 0;
    if (findDataBlock(cls, classID, blockCount, slot, offset))
        blocks[slot] = data;
}

void** getBlockAddress(COSClassI* cls, const COSNameID& classID, void** blocks, std::size_t blockCount)
{
    std::size_t slot = 0, offset = 0;
    if (!findDataBlock(cls, classID, blockCount, slot, offset) || offset != 0)
        return nullptr;
    return &blocks[slot];
}

// The layout of class meta objects.

COSInterfaceDynamicData::COSInterfaceDynamicData(COSClassI* cls, std::size_t blockCount)
    : COSInterfaceIT(cls)
    , blocks_(translateOutOfMemory([&] { return std::vector<void*>(blockCount, nullptr); }))
{
}

void* COSInterfaceDynamicData::getData(COSNameID classID)
{
    return getBlockData(getClassI(), classID, blocks_.data(), blocks_.size());
}

void COSInterfaceDynamicData::setData(COSNameID classID, void* data)
{
    forget();
    noteStructureChange();
    setBlockData(getClassI(), classID, blocks_.data(), blocks_.size(), data);
}

const COSNameID& COSInterfaceDynamicData::metaClassIDOf(COSClassI* cls)
{
    COSContextI* context = cls->getContext() ? cls->getContext() : COSContextI::igetThreadContext();
    return context->getSchemaClassID(kSchemaClassSlot);
}

void COSInterfaceDynamicData::rememberClass(COSClassI* described)
{
    COSClassI* cls = getClassI();
    if (!cls || !described)
        return;
    rememberedFor_ = cls;
    rememberedID_ = long(metaClassIDOf(cls));
    rememberedStamp_ = COSClassI::getTablesStamp();
    remembered_ = described;
}

void** COSInterfaceDynamicData::getDataAddress(COSNameID)
{
    return nullptr;
}

void COSInterfaceDynamicData::changeClass(COSClassI* newClass, std::size_t blockCount)
{
    if (!newClass)
        return;
    forget();
    noteStructureChange();
    std::vector<void*> moved(blockCount, nullptr);
    COSClassI* former = getClassI();
    std::size_t const formerClasses = former ? former->getNumberOfDataClasses() : 0;
    for (std::size_t i = 0; i < blocks_.size() && i < formerClasses; ++i) {
        if (!blocks_[i])
            continue;
        std::size_t slot = 0, offset = 0;
        if (findDataBlock(newClass, former->getDataClass(i), blockCount, slot, offset))
            moved[slot] = blocks_[i];
    }
    setClassI(newClass);
    blocks_.swap(moved);
}

} // namespace tesk
