#pragma once

// The rolling sphere's one closed form, which every page that takes a conductor on its own
// uses: how far a conductor protects at a height beside itself. The first page keeps its own
// whole-number arithmetic (calc/single_rod.h); everything else works in doubles, here.

namespace rolling_sphere {

// How far from its centre's vertical a sphere of radius hr resting on the ground reaches at
// height h, 0 ≤ h ≤ 2hr: √(h(2hr − h)). A rod's ground radius when h is its tip, and what
// the protected radius at hx falls short of it by when h is hx.
double SectionRadius(double h, double hr);

// The radius a conductor of height h protects at hx < hr beside itself, in plan, a
// conductor higher than hr counted as hr: √(h(2hr − h)) − √(hx(2hr − hx)); 0 where it does
// not reach hx.
double ProtectedRadius(double h, double hr, double hx);

} // namespace rolling_sphere
