// The floor of every process the start-up benchmarks time: a statically linked program that does
// nothing, so that its exec-to-exit time is what starting and ending a process costs here.
int main() {
  return 0;
}
