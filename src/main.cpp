#include "shell/run.h"

int main() {
  orvo::shell::run();
  return 0;
}
