/* Discontinuous PWM, upper clamp: the largest reference is held at the positive rail. */
static double max3(double a, double b, double c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }

double zero_sequence(double va, double vb, double vc)
{
    return 1.0 - max3(va, vb, vc);
}
