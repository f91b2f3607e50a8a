<resources>
	<resource name="cursors" type="resource_scene">
		<geometry name="cursor" model="samples.quad" motion="samples.window" color="1 1 1 1" local="16 0 0 0 16 0 0 0 1 0 0 0"/>
		<geometry name="cur_hand" model="samples.quad" motion="samples.window" color="1 0.8 0.2 1" local="20 0 0 0 20 0 0 0 1 0 0 0"/>
		<geometry name="cur_wrong_click" model="samples.quad" motion="samples.window" color="1 0.2 0.2 1" local="20 0 0 0 20 0 0 0 1 0 0 0"/>
	</resource>
</resources>
