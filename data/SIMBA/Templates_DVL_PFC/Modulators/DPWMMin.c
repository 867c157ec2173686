/* Discontinuous PWM, lower clamp: the smallest reference is held at the negative rail. */
static double min3(double a, double b, double c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }

double zero_sequence(double va, double vb, double vc)
{
    return -1.0 - min3(va, vb, vc);
}
