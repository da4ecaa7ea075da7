/*
 * Creates, prints and compares the 64-bit identifier kept as two 32-bit halves, and registers it
 * and an integer range for storage.
 */
#include "core/SerializableLong.h"

#include "platform/core/Format.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/serialization/Guid.h"

namespace Tarn::Core
{

SerializableLong SerializableLong::NewId()
{
    const Engine::Guid guid = Engine::Guid::NewGuid();
    const auto& bytes = guid.GetBytes();
    std::uint64_t value = 0;
    // Walking from byte 7 down to byte 0 leaves byte 0 lowest on any platform: bytes 01 02
    // followed by six zeros give 0x0201.
    for (int i = 7; i >= 0; --i)
        value = value << 8 | bytes[static_cast<std::size_t>(i)];
    return SerializableLong(value);
}

std::string SerializableLong::ToString() const
{
    return Engine::Format("0x{0:X}", Raw());
}

bool SerializableLong::Equals(const SerializableLong* a, const SerializableLong* b)
{
    // Also settles two nulls, so the next test means exactly one is null.
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return *a == *b;
}

void SerializableLong::DescribeRecord(Engine::RecordBuilder<SerializableLong>& record)
{
    record.Field("Low", &SerializableLong::Low).Field("High", &SerializableLong::High);
}

void IntRange::DescribeRecord(Engine::RecordBuilder<IntRange>& record)
{
    record.Field("Minimum", &IntRange::Minimum).Field("Maximum", &IntRange::Maximum);
}

} // namespace Tarn::Core
