#ifndef TEMPEX_TESTS_DBM_MATRIX_HELPERS_H
#define TEMPEX_TESTS_DBM_MATRIX_HELPERS_H

// Small builders for matrices in the dbm tests.

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "dbm/dbm.h"

namespace dbm_test {

using dbm::raw_t;
using Matrix = std::vector<raw_t>;

constexpr raw_t INF = dbm::rawInfinity;
inline raw_t le(int c) { return dbm::rawLe(c); }
inline raw_t lt(int c) { return dbm::rawLt(c); }

inline dbm::constraint_t upper(uint32_t i, raw_t r) { return {i, 0, r}; }  // x_i bounded by r
inline dbm::constraint_t lower(uint32_t i, raw_t r) { return {0, i, r}; }  // -x_i bounded by r
inline dbm::constraint_t diff(uint32_t i, uint32_t j, raw_t r) { return {i, j, r}; }

inline Matrix initial(uint32_t dim) {
    Matrix m(size_t(dim) * dim);
    dbm::init(m.data(), dim);
    return m;
}

// The closed zone of init and the constraints; an empty matrix if they contradict.
inline Matrix zoneOf(uint32_t dim, std::initializer_list<dbm::constraint_t> cs) {
    Matrix m = initial(dim);
    std::vector<dbm::constraint_t> v(cs);
    if (!dbm::constrainMany(m.data(), dim, v.data(), v.size())) return Matrix();
    return m;
}

inline std::string show(const Matrix& m, uint32_t dim) {
    std::ostringstream out;
    for (uint32_t i = 0; i < dim; ++i) {
        for (uint32_t j = 0; j < dim; ++j) {
            const raw_t r = m[i * dim + j];
            if (r == INF) out << "  INF";
            else out << (dbm::isStrict(r) ? "  <" : "  <=") << dbm::boundValue(r);
        }
        out << '\n';
    }
    return out.str();
}

} // namespace dbm_test

#endif
