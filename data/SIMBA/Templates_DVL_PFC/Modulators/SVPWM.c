/* Space-vector PWM as a zero-sequence injection: the three references (normalised to the carrier
   peak, -1..1) are shifted by the mean of the largest and the smallest, which centres the active
   vectors in the switching period and stretches the linear range by 2/sqrt(3). */
static double max3(double a, double b, double c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }
static double min3(double a, double b, double c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }

double zero_sequence(double va, double vb, double vc)
{
    return -0.5 * (max3(va, vb, vc) + min3(va, vb, vc));
}
