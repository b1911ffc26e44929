import { describe, expect, it } from "vitest";
import { DeliveryGate, twin_window_ms } from "./delivery_gate";

/** A delivery, and how long after the page started it arrives (0 when left out). */
type Delivery = ["pull", string | null, number?] | ["event", string, number?];

const late = twin_window_ms + 1;

describe("DeliveryGate", () => {
  it.each<{ name: string; deliveries: Delivery[]; accepted: boolean[] }>([
    { name: "the delayed event repeating the pull", deliveries: [["pull", "A"], ["event", "A", 600]], accepted: [true, false] },
    { name: "the same image captured again afterwards", deliveries: [["pull", "A"], ["event", "A"], ["event", "A"]], accepted: [true, false, true] },
    { name: "a different first event", deliveries: [["pull", "A"], ["event", "B"], ["event", "A"]], accepted: [true, true, true] },
    { name: "an event answered before the pull", deliveries: [["event", "A"], ["pull", "A"]], accepted: [true, false] },
    { name: "an event before the pull, then the same image captured again", deliveries: [["event", "A"], ["pull", "A", 900], ["event", "A", late]], accepted: [true, false, true] },
    { name: "a pull whose delayed event was lost, then the same image captured again", deliveries: [["pull", "A"], ["event", "A", late], ["event", "A", late]], accepted: [true, true, true] },
    { name: "a pull of another image after the first event", deliveries: [["event", "A"], ["pull", "B"]], accepted: [true, true] },
    { name: "a pull after two events", deliveries: [["event", "A"], ["event", "B"], ["pull", "A"]], accepted: [true, true, true] },
    { name: "no pending capture", deliveries: [["pull", null], ["event", "A"], ["event", "A"]], accepted: [false, true, true] },
    { name: "an empty pending capture", deliveries: [["pull", ""], ["event", "A"]], accepted: [false, true] },
  ])("$name", ({ deliveries, accepted }) => {
    let now = 0;
    const gate = new DeliveryGate(() => now);
    const taken = deliveries.map(([kind, text, at]) => {
      now = at ?? 0;
      return kind === "pull" ? gate.accept_pull(text) : gate.accept_event(text as string);
    });
    expect(taken).toEqual(accepted);
  });

  it.each<{ name: string; deliveries: Delivery[]; at: number; takes_any: boolean }>([
    { name: "nothing delivered yet", deliveries: [], at: 0, takes_any: true },
    { name: "a pull, its twin event still to come", deliveries: [["pull", "A"]], at: 600, takes_any: false },
    { name: "a pull whose twin event was lost", deliveries: [["pull", "A"]], at: late, takes_any: true },
    { name: "an event, the pull still to come", deliveries: [["event", "A"]], at: late, takes_any: false },
    { name: "the twins delivered", deliveries: [["pull", "A"], ["event", "A", 600]], at: 700, takes_any: true },
    { name: "no pending capture", deliveries: [["pull", null]], at: 0, takes_any: true },
  ])("takes any next delivery: $name", ({ deliveries, at, takes_any }) => {
    let now = 0;
    const gate = new DeliveryGate(() => now);
    for (const [kind, text, when] of deliveries) {
      now = when ?? 0;
      if (kind === "pull") gate.accept_pull(text);
      else gate.accept_event(text as string);
    }
    now = at;
    expect(gate.takes_any()).toBe(takes_any);
  });
});
