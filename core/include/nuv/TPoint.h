#ifndef NUV_TPOINT_H
#define NUV_TPOINT_H

namespace nuv {

/// A point on the console: a column and a row.
template <typename T> struct TPoint {
  T x; ///< Column.
  T y; ///< Row.

  /// Leaves both coordinates unassigned.
  TPoint() {}
  TPoint(T column, T row) : x(column), y(row) {}
};

} // namespace nuv

#endif
