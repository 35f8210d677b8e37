/* The smallest host: packs a mass and reads it back. */
#include <radida/radida.h>
#include <stdio.h>

int main(void) {
  const uint32_t code = radida_dbl_to_f32(194.0804);
  printf("%.*f\n", (int)radida_f32_dec_places(code), radida_f32_to_dbl(code));
  return 0;
}
