/** A text is blank when nothing but white space is left once its ends are trimmed. */
export function is_blank(text: string): boolean {
  return text.trim() === "";
}
