// The C-string subset of the seam, and the four memory routines the compiler
// itself calls for copies and clears of whole objects.
#include "dos/runtime.h"

extern "C" {

void* memcpy(void* dst, const void* src, size_t n) {
    char* d = static_cast<char*>(dst);
    const char* s = static_cast<const char*>(src);
    while (n--) *d++ = *s++;
    return dst;
}

void* memmove(void* dst, const void* src, size_t n) {
    char* d = static_cast<char*>(dst);
    const char* s = static_cast<const char*>(src);
    // With overlapping ranges the copy must run away from the part still to be read: upwards when
    // dst lies below src, otherwise from the last byte down.
    if (d < s) {
        while (n--) *d++ = *s++;
    } else {
        while (n--) d[n] = s[n];
    }
    return dst;
}

void* memset(void* dst, int value, size_t n) {
    char* d = static_cast<char*>(dst);
    while (n--) *d++ = char(value);
    return dst;
}

int memcmp(const void* a, const void* b, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(a);
    const unsigned char* q = static_cast<const unsigned char*>(b);
    // Bytes compare as unsigned, so 0x80 ranks above 0x7F.
    for (; n; --n, ++p, ++q)
        if (*p != *q) return *p - *q;
    return 0;
}

}  // extern "C"

namespace dos {

size_t strlen(const char* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

char* strcpy(char* dst, const char* src) {
    char* d = dst;
    // The zero is copied before the test sees it, so dst ends up terminated.
    while ((*d++ = *src++) != 0) {
    }
    return dst;
}

char* strcat(char* dst, const char* src) {
    strcpy(dst + strlen(dst), src);
    return dst;
}

int strcmp(const char* a, const char* b) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    while (*p && *p == *q) ++p, ++q;
    return *p - *q;
}

int strncmp(const char* a, const char* b, size_t n) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    for (; n; --n, ++p, ++q) {
        if (*p != *q) return *p - *q;
        // Both bytes are equal here, so a zero ends both strings before n runs out.
        if (!*p) return 0;
    }
    return 0;
}

// The :: picks the global routine; without it the function would call itself.
void* memcpy(void* dst, const void* src, size_t n) { return ::memcpy(dst, src, n); }
void* memset(void* dst, int value, size_t n) { return ::memset(dst, value, n); }

// Stops at the first character that is no digit: " -12x" gives -12, and text without digits gives
// 0.
int atoi(const char* s) {
    while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
    bool negative = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    unsigned v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) v = v * 10 + unsigned(*s - '0');
    return negative ? -int(v) : int(v);
}

char* itoa(int value, char* buf, int radix) {
    // A radix without digits to write it gives an empty string.
    if (radix < 2 || radix > 36) {
        *buf = 0;
        return buf;
    }
    char digits[40];
    int n = 0;
    // Only radix 10 has a sign; in other radixes a negative value is written as its unsigned bit
    // pattern.
    bool negative = value < 0 && radix == 10;
    // Subtracting in unsigned also works for the lowest int, whose negation would overflow.
    unsigned v = negative ? 0u - unsigned(value) : unsigned(value);
    // Digits come out last first, so -120 collects 0, 2, 1 and is written back reversed behind the
    // sign. Testing at the end lets 0 yield one digit.
    do {
        int d = int(v % unsigned(radix));
        digits[n++] = char(d < 10 ? '0' + d : 'a' + d - 10);
        v /= unsigned(radix);
    } while (v);
    char* p = buf;
    if (negative) *p++ = '-';
    while (n) *p++ = digits[--n];
    *p = 0;
    return buf;
}

}  // namespace dos
