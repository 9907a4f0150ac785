#pragma once

// The exact margin of points at one height: the distance from a point to the nearest
// admissible sphere centre, less hr, worked out on the admissible region's boundary itself.
// Internal to the module; Margin in rolling_sphere.h is its public face, and the roof's
// coverage asks it about the cells its grid leaves in doubt.
//
// The admissible region is the half-space z ≥ hr less the open tubes of radius hr about the
// conductors (a rod's from the ground to its tip, a wire's about its segment, each with
// round ends). The nearest point of such a region to a point below it lies on a face of its
// boundary (the plane, or one tube), on an edge where two meet, or at a corner where three
// meet. Faces are answered in closed form: the nearest point of a plane or of a tube. Corners
// on the plane are answered in closed form too: where two tubes' sections at z = hr (circles
// and lines) cross. Every other edge is a curve searched along its one parameter, with the
// corners on it found as the ends of its admissible arcs; three spheres' corners are
// answered in closed form besides. Coincident surfaces (a ring of wires sharing its ends, a
// rod at a wire's end) are taken once.
//
// Guarantee: every value is the distance to a point that is admissible (to 1e-9 m), so a
// margin is never below the truth by more than that. It is the true one to about 1e-6 m
// unless the nearest centre sits on an admissible stretch of an edge between a tube and
// another surface shorter than the edge's sampling step: there the margin may be above the
// truth. Against a plain reference on 16,200 points (tests/rolling_sphere_margin_test.cpp's
// generator, clusters and lattices, rings and rods above hr among them) no margin below 3 m
// was above it by more than 1e-11 m nor below it by more than 1.1e-9 m; one of 6 m, on an
// edge of two nearly opposed wires' tubes, was 1.1 mm above.
// Beneath wires above hr, which spaces a sphere can get into is the grid's fill's answer
// (Reachability): exact up to the fill's resolution, and on the safe side.
// Where every conductor is at or below hr, a solver asked often sorts the tubes over a plan
// grid first (Envelope) and then looks for edges and corners only among the tubes that can
// bound the region within reach of the point: a roof of fifty conductors costs a few of them
// a margin, not fifty. It changes no margin (bit for bit on 12,000 points of random
// arrangements of 8 to 30 conductors).

#include <memory>
#include <vector>

#include "calc/rolling_sphere.h"

namespace rolling_sphere::exact {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// A conductor's forbidden tube: the points closer than hr to the segment from a to b.
struct Tube {
    Vec3 a, b;
    Vec3 u;          // unit vector from a to b, (0, 0, 0) for a rod of no length
    double length = 0;
    bool vertical = false; // a rod

    double Distance(const Vec3 &p) const;
};

// Which spaces beneath wires above hr a sphere can get into, as the grid's fill finds them
// (rolling_sphere.cpp). The fill's columns are what any point of a node's cell allows, so it
// never closes a way that is open: a space it does not reach is one no sphere reaches, and
// the margins it gives are never above the truth.
class Reachability {
  public:
    // None where no wire is above hr, or where the wires are stacked too deep for the fill
    // (then every space counts as reached). Over the conductors' extent and 3hr around it,
    // or, given a plan point, over 3hr around that alone (for one point, a smaller fill).
    // Which spaces are reached does not depend on hx: one answer serves every height.
    static std::shared_ptr<const Reachability> Of(const Arrangement &arrangement);
    static std::shared_ptr<const Reachability> Of(const Arrangement &arrangement, double x,
                                                  double y);
    ~Reachability();

    // Whether a sphere can get to a centre at (x, y, z) that clears every tube.
    bool Reaches(double x, double y, double z) const;

    struct Field;

  private:
    explicit Reachability(std::unique_ptr<Field> field);
    std::unique_ptr<Field> field_;
};

class MarginSolver {
  public:
    // The arrangement must be Computable, and 0 ≤ hx < hr; reach is
    // Reachability::Of(arrangement), or of a region that holds every point asked about.
    MarginSolver(const Arrangement &arrangement, double hx,
                 std::shared_ptr<const Reachability> reach);

    // The margin of (x, y, hx). Margins above cap are answered as some value above cap: a
    // caller that only asks whether a point is protected needs no more.
    double At(double x, double y, double cap = 1e300) const;
    // The same, and the nearest admissible centre found (where the margin is not above cap).
    // hint, where given, is tried first: the nearest centre of a point close by is nearly
    // this one's, and a near centre known from the start lets the search pass over every
    // edge and corner that cannot be nearer. Any point serves; the answer is the same.
    double At(double x, double y, Vec3 &nearest, double cap = 1e300,
              const Vec3 *hint = nullptr) const;

    // Which conductors' tubes can bound the admissible region over each cell of a plan grid,
    // made when first needed and shared by the threads that ask.
    struct Envelope;

  private:
    double hr_, hx_;
    std::vector<Tube> tubes_;
    std::shared_ptr<const Reachability> reach_;
    struct Lazy;
    std::shared_ptr<Lazy> envelope_;
    const Envelope *EnvelopeOrNull() const;
};

} // namespace rolling_sphere::exact
