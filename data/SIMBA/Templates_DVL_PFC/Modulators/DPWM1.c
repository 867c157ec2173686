/* Discontinuous PWM 1: the phase with the largest magnitude is clamped to the rail of its sign for
   60 degrees around its peak, so that leg does not switch while it carries the most current. */
static double abs1(double x) { return x < 0.0 ? -x : x; }

double zero_sequence(double va, double vb, double vc)
{
    double v = va;
    if (abs1(vb) > abs1(v)) v = vb;
    if (abs1(vc) > abs1(v)) v = vc;
    return (v >= 0.0 ? 1.0 : -1.0) - v;
}
