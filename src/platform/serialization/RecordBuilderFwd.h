#pragma once
// What a header needs to declare a record's DescribeRecord, without the JSON library: the source
// that defines DescribeRecord includes Serialization.h.

namespace Engine
{

template <class R> class RecordBuilder;

} // namespace Engine
