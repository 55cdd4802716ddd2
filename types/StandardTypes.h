// The start-up registration of the standard types and conversions.
#pragma once

namespace tesk {

class COSDataType;
class COSNameID;

/// Makes a type with the factory and registers it globally. A refused
/// registration (a taken name) deletes the new type before the error leaves.
void registerNewType(COSDataType* (*factory)());

/// Registers the twelve scalar types other than "on/off", in their fixed order.
void initIntegerTypes();
/// Registers "string".
void initStringType();
/// Registers "any".
void initAnyType();
/// Registers the 46 typed array types, from "double" to "struct matrix", in their fixed order.
void initArrayTypes();

/// Enters a new conversion of arrays for the type name under ("any", typeName), its class
/// resolved on first use. A conversion it replaces is deleted when an array type made it.
void addArrayConversion(COSNameID typeName);
/// Takes the ("any", typeName) conversion out and deletes it, when an array type made it.
void removeArrayConversion(const COSNameID& typeName) noexcept;
/// Registers the ("any", T) conversions of the scalar types, "string" and "any" itself. They
/// stay registered as long as the context.
void initStandardConversions();

} // namespace tesk
