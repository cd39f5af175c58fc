// The Views area library; its types arrive with their features.
