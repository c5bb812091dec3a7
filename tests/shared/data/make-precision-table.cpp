// Writes precisions.bin beside it: the precision of a press a pixels across and b down
// from a target's centre, for 0 <= a <= b <= 400, worked out step by step by the x87
// unit at full precision. The tests read it on every processor as the figures the
// program must give; it was made once on x86 hardware and is checked in.
//
//   g++ -std=c++20 -O2 -o make-precision-table make-precision-table.cpp && ./make-precision-table
//   precisions.bin
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the table is made with the x87 unit's 80-bit format");

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make-precision-table OUTPUT\n", stderr);
        return 2;
    }
    std::FILE* Out = std::fopen(argv[1], "wb");
    if (Out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    for (int B = 0; B <= 400; ++B) {
        for (int A = 0; A <= B; ++A) {
            const long double Small = A;
            const long double Large = B;
            const long double Quotient = A == 0 ? 0.0L : Small / Large;
            const long double Square = Quotient * Quotient;
            const long double Sum = 1.0L + Square;
            const long double Distance = A == 0 ? Large : Large * std::sqrt(Sum);
            double D = static_cast<double>(Distance - 2.0L);
            if (D < 0) {
                D = 0;
            }
            const long double Base = static_cast<long double>(D) + 10.0L;
            const double Precision = static_cast<double>(1'000'000.0L / (Base * Base));
            std::uint64_t Bits = 0;
            std::memcpy(&Bits, &Precision, sizeof Bits);
            unsigned char Bytes[8];
            for (int I = 0; I < 8; ++I) {
                Bytes[I] = static_cast<unsigned char>(Bits >> (8 * I)); // little-endian
            }
            std::fwrite(Bytes, 1, 8, Out);
        }
    }
    return std::fclose(Out) == 0 ? 0 : 1;
}
