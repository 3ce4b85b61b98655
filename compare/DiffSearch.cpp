// Line diff, the search: divide and conquer over middle snakes (forward and backward fronts
// meeting on a diagonal) with a cost limit, then sliding runs of changes to canonical places.
#include <climits>

#include "Diff.h"
#include "twCompareSession.h"

int CDiff::CalculateDiagonal(int xoff, int xlim, int yoff, int ylim, int minimal,
                             stPart* part) {
  int32_t* const fd = m_pFd;
  int32_t* const bd = m_pBd;
  const int32_t* const xv = m_pX;
  const int32_t* const yv = m_pY;
  const int dmin = xoff - ylim, dmax = xlim - yoff;
  const int fmid = xoff - yoff, bmid = xlim - ylim;
  int fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
  const bool odd = ((fmid - bmid) & 1) != 0;
  fd[fmid] = xoff;
  bd[bmid] = xlim;
  for (int c = 1;; ++c) {
    // Forward front.
    if (fmin > dmin) fd[--fmin - 1] = -1;
    else ++fmin;
    if (fmax < dmax) fd[++fmax + 1] = -1;
    else --fmax;
    for (int d = fmax; d >= fmin; d -= 2) {
      const int lo = fd[d - 1], hi = fd[d + 1];
      int x = lo >= hi ? lo + 1 : hi;
      int y = x - d;
      while (x < xlim && y < ylim && xv[x] == yv[y]) ++x, ++y;
      fd[d] = x;
      if (odd && bmin <= d && d <= bmax && bd[d] <= x) {
        part->xmid = x;
        part->ymid = y;
        part->loMinimal = part->hiMinimal = 1;
        return 2 * c - 1;
      }
    }
    // Backward front.
    if (bmin > dmin) bd[--bmin - 1] = INT_MAX;
    else ++bmin;
    if (bmax < dmax) bd[++bmax + 1] = INT_MAX;
    else --bmax;
    for (int d = bmax; d >= bmin; d -= 2) {
      const int lo = bd[d - 1], hi = bd[d + 1];
      int x = lo < hi ? lo : hi - 1;
      int y = x - d;
      while (x > xoff && y > yoff && xv[x - 1] == yv[y - 1]) --x, --y;
      bd[d] = x;
      if (!odd && fmin <= d && d <= fmax && x <= fd[d]) {
        part->xmid = x;
        part->ymid = y;
        part->loMinimal = part->hiMinimal = 1;
        return 2 * c;
      }
    }
    if (minimal) continue;
    if (c >= m_nCostLimit) {
      // Too expensive: split at the front that got furthest.
      int fxybest = -1, fxbest = 0;
      for (int d = fmax; d >= fmin; d -= 2) {
        int x = std::min(fd[d], xlim);
        int y = x - d;
        if (y > ylim) x = ylim + d, y = ylim;
        if (fxybest < x + y) fxybest = x + y, fxbest = x;
      }
      int bxybest = INT_MAX, bxbest = 0;
      for (int d = bmax; d >= bmin; d -= 2) {
        int x = std::max(xoff, bd[d]);
        int y = x - d;
        if (y < yoff) x = yoff + d, y = yoff;
        if (x + y < bxybest) bxybest = x + y, bxbest = x;
      }
      if ((xlim + ylim) - bxybest < fxybest - (xoff + yoff)) {
        part->xmid = fxbest;
        part->ymid = fxybest - fxbest;
        part->loMinimal = 1;
        part->hiMinimal = 0;
      } else {
        part->xmid = bxbest;
        part->ymid = bxybest - bxbest;
        part->loMinimal = 0;
        part->hiMinimal = 1;
      }
      return 2 * c - 1;
    }
  }
}

bool CDiff::CompareData(int xoff, int xlim, int yoff, int ylim, int minimal) {
  const int32_t* const xv = m_pX;
  const int32_t* const yv = m_pY;
  // The upper half of each split is handled by the loop, the lower half by recursion.
  // Every kept line is settled once: in an equal run trimmed from either end, or as a change.
  auto settle = [this](int64_t lines) { return !m_pSearchSteps || m_pSearchSteps->Advance(lines); };
  for (;;) {
    if (Stopped()) return false;
    const int size = (xlim - xoff) + (ylim - yoff);
    while (xoff < xlim && yoff < ylim && xv[xoff] == yv[yoff]) ++xoff, ++yoff;
    while (xlim > xoff && ylim > yoff && xv[xlim - 1] == yv[ylim - 1]) --xlim, --ylim;
    if (xoff == xlim) {
      for (int y = yoff; y < ylim; ++y) MarkKeptChanged(*m_pSearch[1], y);
      return settle(size);
    }
    if (yoff == ylim) {
      for (int x = xoff; x < xlim; ++x) MarkKeptChanged(*m_pSearch[0], x);
      return settle(size);
    }
    if (!settle(size - (xlim - xoff) - (ylim - yoff))) return false;
    stPart part;
    CalculateDiagonal(xoff, xlim, yoff, ylim, minimal, &part);
    if (!CompareData(xoff, part.xmid, yoff, part.ymid, part.loMinimal)) return false;
    xoff = part.xmid;
    yoff = part.ymid;
    minimal = part.hiMinimal;
  }
}

bool CDiff::BoundsCorrection(stFileData pair[2]) {
  const int64_t total = static_cast<int64_t>(pair[0].hashed) + pair[1].hashed;
  if (m_pSession) m_pSession->BeginPhase("Bounds correction", total);
  int64_t steps = 0;
  for (int f = 0; f < 2; ++f) {
    char* const changed = pair[f].changed;
    const char* const other = pair[1 - f].changed;
    const int32_t* const cls = pair[f].classes.data();
    const int end = pair[f].hashed;
    int i = 0, j = 0;
    for (;;) {
      while (i < end && !changed[i]) {
        while (other[j++]) continue;
        ++i;
      }
      if (i == end) break;
      if (m_pSession && !m_pSession->Step(++steps)) {
        m_pSession->EndPhase(twPROGRESS_ABORTED);
        return false;
      }
      int start = i;
      while (changed[++i]) continue;
      while (other[j]) ++j;
      int runlength, corresponding;
      do {
        runlength = i - start;
        while (start && cls[start - 1] == cls[i - 1]) {
          changed[--start] = 1;
          changed[--i] = 0;
          while (changed[start - 1]) --start;
          while (other[--j]) continue;
        }
        corresponding = other[j - 1] ? i : end;
        while (i != end && cls[start] == cls[i]) {
          changed[start++] = 0;
          changed[i++] = 1;
          while (changed[i]) ++i;
          while (other[++j]) corresponding = i;
        }
      } while (runlength != i - start);
      while (corresponding < i) {
        changed[--start] = 1;
        changed[--i] = 0;
        while (other[--j]) continue;
      }
    }
  }
  if (m_pSession) m_pSession->EndPhase(twPROGRESS_COMPLETE);
  return true;
}
