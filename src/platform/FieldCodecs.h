#pragma once
// How each kind of persisted field is read from and written to authored JSON.

#include "platform/TypeInfo.h"

namespace Engine
{

// Specialised per field type: static void Read(T&, const Json&, ReadContext&) and
// static Json Write(const T&, WriteContext&).
template <class T, class Enable = void>
struct FieldCodec;

} // namespace Engine
