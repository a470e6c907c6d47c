export function qualityGate() {
    throw new Error("quality gate not written yet; run with --skip-gate");
}
