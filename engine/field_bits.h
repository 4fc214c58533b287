// A record field as the four bytes it is stored in. Whatever carries a field
// from one place to another (the keep flags, a polarity switch, a record
// change) carries FieldBits, never a float: on i686 a float returned from a
// function, or loaded into an x87 register on its way, comes back with a
// signalling NaN made quiet, and a record must keep what the host gave it.
// The 4-byte record travels in an integer register or in memory on every
// target. Only where a field's value is shown or computed with does it become
// a float (FieldValue).
// Any thread (pure functions).
#pragma once
#include <cstdint>
#include <cstring>

struct FieldBits {
    uint32_t bits;
};

enum : uint32_t {
    kFieldSignBit = 0x80000000u,
    kFieldExponentBits = 0x7F800000u,
    kFieldMantissaBits = 0x007FFFFFu,
};

// The bytes of a float in memory, and back. Take a field's address rather
// than a float that went through a call.
inline FieldBits FieldBitsAt(const float* field) {
    FieldBits bits;
    std::memcpy(&bits.bits, field, sizeof bits.bits);
    return bits;
}
inline void StoreFieldBits(float* field, FieldBits bits) { std::memcpy(field, &bits.bits, sizeof bits.bits); }
// A value computed as a float (a knob's value) as a field's bytes.
inline FieldBits FieldBitsOf(float value) { return FieldBitsAt(&value); }
// The field's value, to show or to compute with (not to store back).
inline float FieldValue(FieldBits bits) {
    float value;
    std::memcpy(&value, &bits.bits, sizeof value);
    return value;
}

// A NaN of either kind and either sign: the exponent all ones, a mantissa.
inline int FieldIsNaN(FieldBits bits) {
    return (bits.bits & kFieldExponentBits) == kFieldExponentBits && (bits.bits & kFieldMantissaBits) != 0;
}

// A number below zero: the sign set on anything but a zero or a NaN. Minus
// zero is not below zero, and a NaN is below nothing. Decided on the bits,
// so a denormal counts whatever the floating-point mode says of it.
inline int FieldBelowZero(FieldBits bits) {
    return (bits.bits & kFieldSignBit) && (bits.bits & ~kFieldSignBit) != 0 && !FieldIsNaN(bits);
}

// The same bits with the sign bit set (negative 1) or cleared (0): -|s| and
// |s| without touching the exponent or the mantissa, so a NaN keeps its
// payload and its quiet bit.
inline FieldBits FieldWithSign(FieldBits bits, int negative) {
    return {negative ? bits.bits | kFieldSignBit : bits.bits & ~kFieldSignBit};
}
