// Numeric collation compares each run of digits by its value, so 1.10.0 sorts after 1.9.9.
const version_collator = new Intl.Collator(undefined, { numeric: true });

/** Whether `candidate` sorts after `running`; equal texts are not newer. */
export function is_newer_version(candidate: string, running: string): boolean {
  return version_collator.compare(candidate, running) > 0;
}
