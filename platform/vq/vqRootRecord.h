// Root records: the array library's record of what keeps an object reachable.
#pragma once

struct vqArray_tag;
struct vqRootRecord;

// Every object of the class system owns one record. A record is a root while the language
// holds the object; it is also kept reachable by rooted parent records and by the live arrays
// it is rooted to. Arrays held in the object's property values hang under its record.
using RootRecordPtr = vqRootRecord*;

RootRecordPtr vqCreateRootRecord();
// Null is allowed. The record leaves its parents, children and arrays.
void vqReleaseRootRecord(RootRecordPtr record);

// Whether the library decides the life of objects by root records; off unless a test turns
// it on (vqsim::setUseRootRecord).
bool vqGetUseRootRecord();

void vqSetIsRoot(RootRecordPtr record, bool isRoot);
// True when the record is a root, has a rooted parent record (at any depth), or is rooted to
// a live array. The flag is set when the answer could not be decided; this library always
// decides, so it is cleared. A null flag is allowed.
bool vqIsRooted(RootRecordPtr record, bool* flag);

// Tree parents: the child record is kept reachable by the parent record.
void vqAddParentRoot(RootRecordPtr child, RootRecordPtr parent);
void vqRemoveParentRoot(RootRecordPtr child, RootRecordPtr parent);

// The object of the record sits in the array.
void vqParentRootToArray(RootRecordPtr record, vqArray_tag* array);
void vqUnparentRootFromArray(RootRecordPtr record, vqArray_tag* array);
// The array is held by the object of the record.
void vqParentArrayToRoot(vqArray_tag* array, RootRecordPtr record);

// Whether a live record is rooted to the array (vqParentRootToArray): the array carries the
// record of an object it holds. Null carries none.
bool vqHasRootRecord(const vqArray_tag* array);
// Marks of an array whose references a conversion walk turned: whether the records rooted to
// it count it as a root (true for a new array), and whether the older object system holds it
// (false for a new array). Each mark belongs to the header, not to arrays sharing its data;
// this library stores them and decides nothing by them.
bool vqSetIsRootOnArray(vqArray_tag* array, bool isRoot); // gives the previous mark
void vqSetIsReferencedByOldSystem(vqArray_tag* array, bool referenced);

// Debug dumps through utPrintf, each line led by the caption or label; the object dump
// prints a record and then the arrays its object holds.
void dumpRootRecord(RootRecordPtr record, const char* caption);
// One line: the array, its class name and its dimensions; an array of the kind "TESK" goes to
// the registered dump function instead (vqRegisterGenericTESKCall), as operation 0. The flag
// asks for the elements as well; this library ignores it.
void dumpVQArray(const vqArray_tag* array, const char* label, bool elements);

namespace vqsim {

void setUseRootRecord(bool use);
// Records made and not yet released.
long liveRootRecords();
// How many times vqSetIsRoot was called on the record.
int rootStateChanges(RootRecordPtr record);
// Whether the record itself is marked a root (parents and arrays aside).
bool isRootMarked(RootRecordPtr record);
bool isRootedToArray(RootRecordPtr record, const vqArray_tag* array);
bool holdsArray(RootRecordPtr record, const vqArray_tag* array);
bool isRootOnArray(const vqArray_tag* array);
bool isReferencedByOldSystem(const vqArray_tag* array);

} // namespace vqsim
