import { describe, expect, it } from "vitest";
import { DeliveryGate } from "./delivery_gate";

type Delivery = ["pull", string | null] | ["event", string];

describe("DeliveryGate", () => {
  it.each<{ name: string; deliveries: Delivery[]; accepted: boolean[] }>([
    { name: "the delayed event repeating the pull", deliveries: [["pull", "A"], ["event", "A"]], accepted: [true, false] },
    { name: "the same image captured again afterwards", deliveries: [["pull", "A"], ["event", "A"], ["event", "A"]], accepted: [true, false, true] },
    { name: "a different first event", deliveries: [["pull", "A"], ["event", "B"], ["event", "A"]], accepted: [true, true, true] },
    { name: "an event answered before the pull", deliveries: [["event", "A"], ["pull", "A"]], accepted: [true, false] },
    { name: "a pull of another image after the first event", deliveries: [["event", "A"], ["pull", "B"]], accepted: [true, true] },
    { name: "a pull after two events", deliveries: [["event", "A"], ["event", "B"], ["pull", "A"]], accepted: [true, true, true] },
    { name: "no pending capture", deliveries: [["pull", null], ["event", "A"], ["event", "A"]], accepted: [false, true, true] },
    { name: "an empty pending capture", deliveries: [["pull", ""], ["event", "A"]], accepted: [false, true] },
  ])("$name", ({ deliveries, accepted }) => {
    const gate = new DeliveryGate();
    expect(deliveries.map(([kind, text]) => (kind === "pull" ? gate.accept_pull(text) : gate.accept_event(text)))).toEqual(accepted);
  });
});
