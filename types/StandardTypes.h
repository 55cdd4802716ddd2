// The start-up registration of the standard scalar and string types.
#pragma once

namespace tesk {

class COSDataType;

/// Makes a type with the factory and registers it globally. A refused
/// registration (a taken name) deletes the new type before the error leaves.
void registerNewType(COSDataType* (*factory)());

/// Registers the twelve scalar types other than "on/off", in their fixed order.
void initIntegerTypes();
/// Registers "string".
void initStringType();

} // namespace tesk
